#pragma once
#include "engine/Math.h"

// The coin bursts that the side screens start when they pay: gold or
// diamonds flying from a point of the screen to the player bar's counter.
// The bursts themselves belong to the coin-effect form; this only finds it
// and the counter, as every paying screen does.
class UIRewardBurst {
public:
    static void Gold(engine::Vec3 from);
    static void Diamonds(engine::Vec3 from);
};
