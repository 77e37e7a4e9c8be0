#include "engine/ui/CanvasWalker.h"
