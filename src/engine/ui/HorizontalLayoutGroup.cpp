#include "engine/ui/HorizontalLayoutGroup.h"
