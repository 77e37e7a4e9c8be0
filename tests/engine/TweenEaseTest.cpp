/*
 * Checks the easing curves point by point: a table of cases feeds one parameterized test, which
 * compares EaseValue with a value worked out by hand. A second test loops over the curves and
 * checks both ends. A new curve has to be added in both places, since neither list is derived from
 * the enum.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EaseValue;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;  // worked out by hand from the curve's formula
};

class TweenEaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEaseTest, CurveValue) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-6f);
}

// For example, in-back at 0.5 is 2.70158 * 0.125 - 1.70158 * 0.25 = -0.0876975, and out-back
// mirrors it: 1 + 0.0876975 = 1.0876975.
INSTANTIATE_TEST_SUITE_P(
    Curves, TweenEaseTest,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.3f, 0.3f},
        EaseCase{Ease::InQuad, 0.5f, 0.25f},
        EaseCase{Ease::OutQuad, 0.25f, 0.4375f},
        EaseCase{Ease::OutQuad, 0.5f, 0.75f},
        EaseCase{Ease::Default, 0.25f, 0.4375f},  // the default is out-quadratic
        EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
        EaseCase{Ease::InOutQuad, 0.5f, 0.5f},
        EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
        // back curves, pull-back 1.70158: in-back dips below 0, out-back overshoots 1
        EaseCase{Ease::InBack, 0.25f, -0.0641365625f},
        EaseCase{Ease::InBack, 0.5f, -0.0876975f},
        EaseCase{Ease::OutBack, 0.25f, 0.8174096875f},
        EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
        EaseCase{Ease::OutBack, 0.75f, 1.0641365625f}));

TEST(TweenEaseEnds, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : {Ease::Default, Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InBack,
                   Ease::OutBack}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(EaseValue(e, 0.f), 0.f, 1e-6f);
        EXPECT_NEAR(EaseValue(e, 1.f), 1.f, 1e-6f);
    }
}

}  // namespace
