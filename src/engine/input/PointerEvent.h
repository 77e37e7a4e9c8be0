#pragma once
#include "engine/Math.h"

namespace engine {

// One raw pointer event, as the window driver reads it from the platform or
// a test or the automation driver makes it up. Positions are in pixels with
// the origin at the bottom-left of the screen, y up (drivers whose platform
// counts from the top flip y: y = height - 1 - platformY).
struct PointerEvent {
    enum class Kind { Down = 0, Move = 1, Up = 2, Cancel = 3 };
    enum class Source { Mouse = 0, Touch = 1 };

    Kind kind = Kind::Move;
    Source source = Source::Mouse;
    int id = 0;  // mouse button 0 (left), 1 (right), 2 (middle), or finger id
    Vec2 position{};

    static PointerEvent Mouse(Kind kind, Vec2 position, int button = 0) { return {kind, Source::Mouse, button, position}; }
    static PointerEvent Finger(Kind kind, Vec2 position, int fingerId = 0) {
        return {kind, Source::Touch, fingerId, position};
    }
};

}  // namespace engine
