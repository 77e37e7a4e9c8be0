#include <gtest/gtest.h>

#include "engine/render/Sky.h"

using namespace engine;

namespace {

float Distance(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(SkyTest, ColoursFollowTheDirectionAboveAndBelowTheHorizon) {
    Sky sky;
    sky.topColor = {0, 0, 1, 1};
    sky.horizonColor = {1, 1, 1, 1};
    sky.groundColor = {0, 1, 0, 1};
    sky.haze = 0.2f;
    EXPECT_LT(Distance(sky.ColorToward({0, 1, 0}), sky.topColor), 1e-3f) << "straight up";
    EXPECT_LT(Distance(sky.ColorToward({0, 0, 5}), sky.horizonColor), 1e-3f) << "level, any length";
    EXPECT_LT(Distance(sky.ColorToward({0, -1, 0.2f}), sky.groundColor), 1e-3f) << "down at the ground";
    // The sky darkens steadily towards the top.
    float last = 3.f;
    for (float y : {0.05f, 0.2f, 0.4f, 0.7f, 1.f}) {
        Color c = sky.ColorToward({0, y, 1 - y});
        EXPECT_LT(c.r, last + 1e-4f) << y;
        last = c.r;
    }
    // A horizon set 20 degrees below eye level puts a level look in the sky.
    sky.horizonAngle = -20;
    Color level = sky.ColorToward({0, 0, 1});
    EXPECT_LT(level.r, 0.95f);
    EXPECT_LT(level.g, 0.95f);
    EXPECT_GT(level.b, 0.99f);
}

}  // namespace
