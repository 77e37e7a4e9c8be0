#pragma once
#include "engine/Component.h"

namespace engine {

// Clips everything below it (drawing and clicks) to its own rectangle: the
// viewport of a scroll area. Works on screen-space canvases; world-space
// canvases are not clipped.
class RectMask2D : public Component {
    GW_COMPONENT(RectMask2D)
};

}  // namespace engine
