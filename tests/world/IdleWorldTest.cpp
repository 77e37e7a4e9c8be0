// The world's idle behaviours sleep while they have nothing to show and
// come back in the frame their work starts.
#include <gtest/gtest.h>

#include <string>

#include "WorldFixture.h"
#include "world/FactoryUnlockComponent.h"
#include "world/WorldText.h"

namespace {

TEST_F(WorldTest, AFactoryLockPanelSleepsUntilItsCountdownStartsThenShowsEverySecondInItsFrame) {
    StartWorld();
    FactoryInfo* f2 = Mgr().GetFactoryInfo(2);
    auto* panel = FactoryView(2)->gameObject()->GetComponentInChildren<FactoryUnlockComponent>();
    ASSERT_TRUE(f2 && panel);
    Frames(2);
    ASSERT_FALSE(f2->WaitUnlock());
    EXPECT_TRUE(panel->asleep()) << "no countdown to show";

    // Paid: the countdown runs for 90 s from now.
    f2->SetEndUnlockTime(engine::Clock::Now() + 90 * engine::kTicksPerSecond);
    f2->SetWaitUnlock(true);
    EXPECT_FALSE(panel->asleep()) << "the bus's word wakes it";
    auto expected = [f2] {
        std::string s;
        WorldText::AppendCountdown(s, f2->EndUnlockTime() - engine::Clock::Now());
        return s;
    };
    Frames(1);
    EXPECT_EQ(panel->lb_unlockTime->text(), expected());
    const std::string first = panel->lb_unlockTime->text();
    for (int second = 1; second <= 3; ++second) {
        SCOPED_TRACE(second);
        clock.AdvanceSeconds(1.0);
        Frames(1);
        EXPECT_EQ(panel->lb_unlockTime->text(), expected()) << "the label follows the clock in the frame it moves";
    }
    EXPECT_NE(panel->lb_unlockTime->text(), first);
    EXPECT_FALSE(panel->asleep()) << "awake while the countdown runs";
}

}  // namespace
