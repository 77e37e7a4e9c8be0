/*
 * Checks how gifts enter and leave the manager's queue, and what a single gift is worth. Two
 * timers feed the queue: one draws a gold gift or a news gift, the other adds a gold product, and
 * both hold once five gifts wait. GetGift is also called directly, where it draws by weights that
 * differ for the first gift of a launch. Gift values come from the production rate at the moment
 * of creation, so tests unlock workshops and set research before making gifts. Statistical cases
 * repeat many draws and clear the queue between them, as a full one would stop the timers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RewardsFixture.h"
#include "economy/GiftInfo.h"
#include "economy/GiftMgr.h"
#include "economy/UpgradeMgr.h"

namespace rewards_test {
namespace {

class GiftTest : public RewardsFixture {
protected:
    static GiftMgr& Gifts() { return GiftMgr::Instance(); }
    static void Play(int frames, float dt) {
        Frame(dt);
        for (int i = 0; i < frames; ++i) Gifts().OnUpdate();
    }
    // Puts the queue, both timers and the first-gift flag back to their launch state while unlocks
    // and research levels stay. Because the flag becomes true again, a test that wants later gifts
    // must clear it after this call.
    static void ForgetGifts() {
        Gifts().giftList.clear();
        Gifts().firstGift = true;
        Gifts().currentGiftTime = 0;
        Gifts().currentGoldProductTime = 0;
    }
};

TEST_F(GiftTest, NothingComesBeforeTheFirstWorkshopIsUnlocked) {
    StartGame();
    EventCounter refreshed(EventEnum::RefreshTip);
    // The 1000 s played here would be enough for both timers to fire several times if they ran
    // while everything is locked.
    Play(2000, 0.5f);
    EXPECT_TRUE(Gifts().giftList.empty());
    EXPECT_EQ(Gifts().currentGiftTime, 0.0f);
    EXPECT_EQ(Gifts().currentGoldProductTime, 0.0f);
    EXPECT_EQ(refreshed.count, 0);
}

TEST_F(GiftTest, TimersFillTheQueueUpToFiveThenHold) {
    StartGame();
    Shop(1, 1).SetIsUnlock(true);
    EventCounter refreshed(EventEnum::RefreshTip);
    struct Step {
        int frame;  // of 0.5 s
        std::size_t queued;
        std::set<GiftType> newest;  // kinds the last gift may have
    };
    const std::set<GiftType> giftOrNew = {GiftType::Gift, GiftType::New};
    // The gift timer must pass 120 s, so it fires every 241 frames: 241, 482, 723. The gold
    // product timer fires on reaching 180 s, every 360 frames: 360 and 720. Frame 723 brings the
    // fifth gift, and nothing is added up to frame 2000.
    const Step steps[] = {
        {240, 0, {}},                           // 120 s is not more than 120
        {241, 1, {GiftType::Gift}},             // the first gift of a launch
        {359, 1, {GiftType::Gift}},
        {360, 2, {GiftType::GoldProduct}},      // 180 s
        {482, 3, giftOrNew},                    // 120.5 s after the first
        {720, 4, {GiftType::GoldProduct}},
        {723, 5, giftOrNew},
        {2000, 5, giftOrNew},                   // more than four wait: both timers hold
    };
    int frame = 0;
    for (const Step& s : steps) {
        // Steps name absolute frames, so just the difference is played and the timers carry on
        // between steps.
        Play(s.frame - frame, 0.5f);
        frame = s.frame;
        ASSERT_EQ(Gifts().giftList.size(), s.queued) << "frame " << s.frame;
        if (s.queued) {
            EXPECT_TRUE(s.newest.count(Gifts().giftList.back()->type)) << "frame " << s.frame;
        }
    }
    EXPECT_EQ(refreshed.count, 5);
    EXPECT_EQ(Gifts().currentGiftTime, 0.0f);
    // After its reset in frame 720 this timer ran in frames 721 and 722, which gives 1 s. In frame
    // 723 the gift timer went first and filled the queue, so this one already held.
    EXPECT_EQ(Gifts().currentGoldProductTime, 1.0f);

    // Taking one out lets both timers run again.
    std::shared_ptr<GiftInfo> taken = Gifts().giftList.front();
    // The local shared pointer keeps the gift alive when the queue drops its own, so its type can
    // still be read below.
    Gifts().RemoveGift(taken.get());
    EXPECT_EQ(refreshed.count, 6);
    EXPECT_EQ(Gifts().giftList.size(), 4u);
    EXPECT_EQ(taken->type, GiftType::Gift);  // the popup still holds its gift
    Play(1, 0.5f);
    EXPECT_EQ(Gifts().currentGiftTime, 0.5f);
    // Holding pauses the timer without resetting it: it goes on from 1 s to 1.5 s.
    EXPECT_EQ(Gifts().currentGoldProductTime, 1.5f);
}

TEST_F(GiftTest, FirstGiftIsAlwaysGoldLaterOnesGoldOrNewNeverTips) {
    StartGame();
    Shop(1, 1).SetIsUnlock(true);
    std::map<GiftType, int> later;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // A fixed seed per round makes a failure repeatable, while 40 seeds still give varied
        // draws.
        engine::Random::Seed(seed);
        ForgetGifts();
        // The gift timer fires in each of the four frames, as 121 is more than 120. The gold
        // product timer stands at 121 s after the first frame and fires at 242 s in the second. In
        // the fourth frame the fifth gift arrives and it holds.
        Play(4, 121.0f);  // four gift draws and one gold product fill the queue
        ASSERT_EQ(Gifts().giftList.size(), 5u);
        std::vector<GiftType> fromGiftTimer;
        for (const auto& gift : Gifts().giftList)
            if (gift->type != GiftType::GoldProduct) fromGiftTimer.push_back(gift->type);
        ASSERT_EQ(fromGiftTimer.size(), 4u) << "seed " << seed;
        EXPECT_EQ(fromGiftTimer[0], GiftType::Gift) << "seed " << seed;
        for (std::size_t i = 1; i < fromGiftTimer.size(); ++i) ++later[fromGiftTimer[i]];
    }
    EXPECT_EQ(later.count(GiftType::Tip), 0u);
    // 40 seeds with three later gifts each make 120 draws; the tolerance accepts 42 to 78 of a
    // kind.
    EXPECT_NEAR(later[GiftType::Gift] / 120.0, 0.5, 0.15);
    EXPECT_NEAR(later[GiftType::New] / 120.0, 0.5, 0.15);
}

// The gifts players see come from the timers: Gold Oil must raise the share
// of gold gifts there, by its weight 200 + (int)(a x 100) against 200.
TEST_F(GiftTest, GoldOilRaisesTheShareOfGoldGiftsFromTheTimer) {
    StartGame();
    Shop(1, 1).SetIsUnlock(true);
    UpgradeInfo* oil = UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::GoldOil, 1);
    ASSERT_NE(oil, nullptr);
    struct Case {
        int level;  // 0.5 per level in the fixture
        double goldShare;
    };
    // Level 2 gives a = 1.0 and a weight of 300, so gold should come in 300 of 500 draws; level 4
    // gives 400 of 600.
    for (const Case c : {Case{0, 0.5}, Case{2, 300.0 / 500.0}, Case{4, 400.0 / 600.0}}) {
        oil->SetLevel(c.level);
        EXPECT_EQ(GiftMgr::GoldGiftWeight(), 200 + 50 * c.level);
        int gold = 0;
        const int draws = 3000;
        for (int i = 0; i < draws; ++i) {
            ForgetGifts();
            // This has to follow ForgetGifts, which sets the flag again; a first gift from the
            // timer is gold whatever the weights are.
            Gifts().firstGift = false;
            // One frame of 121 s passes the gift limit but stays below the 180 s of the gold
            // product, so the queue holds a single gift from the right timer.
            Play(1, 121.0f);
            ASSERT_FALSE(Gifts().giftList.empty());
            gold += Gifts().giftList.front()->type == GiftType::Gift;
        }
        EXPECT_NEAR(gold / static_cast<double>(draws), c.goldShare, 0.03) << "level " << c.level;
    }
}

TEST_F(GiftTest, GoldGiftIsWorthSomeSecondsOfTheChosenFactory) {
    // The two ratios differ from 1 and from each other, so a missing or swapped one shows up in
    // the amounts.
    EditTables([] {
        Settings().NormalGiftRatio = 2.0f;
        Settings().NormalGiftAdRatio = 3.0f;
    });
    StartGame();
    Shop(1, 1).SetIsUnlock(true);
    const double rate = Factory(1).GetAllWorkSpeed();
    ASSERT_EQ(rate, 10.0);
    struct Case {
        GiftType type;
        double perSecond;  // gold per second of production
    };
    // The rate of 10 is doubled by the normal ratio for a Gift but not for a GoldProduct. The
    // advert ratio applies to both: a Gift of 40 s is worth 800, or 2400 with the advert.
    for (const Case c : {Case{GiftType::Gift, 20.0}, Case{GiftType::GoldProduct, 10.0}}) {
        std::set<int> seconds;
        for (int i = 0; i < 3000; ++i) {
            GiftInfo gift(c.type);
            // Dividing the reward by its gold per second recovers the drawn time, which must be a
            // whole number of seconds.
            const double s = gift.GetReward() / c.perSecond;
            ASSERT_EQ(s, std::floor(s)) << EnumName(c.type);
            seconds.insert(static_cast<int>(s));
            EXPECT_EQ(gift.GetADReward(), gift.GetReward() * 3.0);
        }
        // The range is [30, 120): both ends of it are drawn, 120 never.
        EXPECT_EQ(*seconds.begin(), 30) << EnumName(c.type);
        EXPECT_EQ(*seconds.rbegin(), 119) << EnumName(c.type);
    }
}

TEST_F(GiftTest, GoldGiftKeepsTheRewardItWasMadeWith) {
    EditTables([] {
        // The upper end is excluded, so this range leaves 5 s as the one possible draw and the
        // rewards become exact.
        Settings().GiftGoldTimeList = {5, 6};
        Settings().NormalGiftRatio = 2.0f;
        Settings().NormalGiftAdRatio = 3.0f;
    });
    StartGame();
    Shop(1, 1).SetIsUnlock(true);
    GiftInfo gift(GiftType::Gift);
    EXPECT_EQ(gift.GetReward(), 10.0 * 5 * 2);
    EXPECT_EQ(gift.GetADReward(), 10.0 * 5 * 2 * 3);
    Shop(1, 2).SetIsUnlock(true);
    // Production goes up after the gift was made. The old gift must stay at 100, while a new one
    // below uses the current rate.
    Shop(1, 1).SetLevel(5);
    EXPECT_EQ(gift.GetReward(), 100.0);
    EXPECT_EQ(GiftInfo(GiftType::GoldProduct).GetReward(), Factory(1).GetAllWorkSpeed() * 5);
}

TEST_F(GiftTest, TipGiftsShowARandomRowOfTheirTable) {
    StartGame();
    std::set<int> guides;
    std::set<int> news;
    // Each table has two rows, so 200 draws are ample to meet both.
    for (int i = 0; i < 200; ++i) {
        GiftInfo tip(GiftType::Tip);
        ASSERT_NE(tip.guideConfigInfo, nullptr);
        EXPECT_EQ(tip.newConfigInfo, nullptr);
        EXPECT_EQ(tip.GetReward(), 0);
        guides.insert(tip.guideConfigInfo->ID);
        GiftInfo feature(GiftType::New);
        ASSERT_NE(feature.newConfigInfo, nullptr);
        EXPECT_EQ(feature.guideConfigInfo, nullptr);
        news.insert(feature.newConfigInfo->ID);
    }
    EXPECT_EQ(guides, (std::set<int>{1, 2}));
    EXPECT_EQ(news, (std::set<int>{1, 2}));

    engine::LogCapture log;
    GiftInfo none(GiftType::None);
    EXPECT_EQ(none.GetReward(), 0);
    EXPECT_EQ(log.Infos(), std::vector<std::string>{"[GiftInfo]:not find type:None"});
}

TEST_F(GiftTest, WeightedGiftFollowsTheGoldOilResearch) {
    struct Case {
        const char* what;
        bool first;
        int goldOilLevel;  // of the chosen factory, 0.5 per level
        std::map<GiftType, double> shares;
    };
    // The first gift ignores the oil: 3 of 6 for each gold kind, even at level 4. Later gifts at
    // level 4 have a = 2.0 and a gold weight of 400, which gives 400, 200 and 400 of 1000.
    const Case cases[] = {
        {"first gift: 3, 3, 0, 0", true, 4, {{GiftType::Gift, 0.5}, {GiftType::GoldProduct, 0.5}}},
        {"later: 200, 200, 0, 400", false, 0,
         {{GiftType::Gift, 0.25}, {GiftType::GoldProduct, 0.25}, {GiftType::New, 0.5}}},
        {"later with oil 2: 400, 200, 0, 400", false, 4,
         {{GiftType::Gift, 0.4}, {GiftType::GoldProduct, 0.2}, {GiftType::New, 0.4}}},
    };
    StartGame();
    Shop(1, 1).SetIsUnlock(true);
    UpgradeInfo* oil = UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::GoldOil, 1);
    ASSERT_NE(oil, nullptr);
    for (const Case& c : cases) {
        oil->SetLevel(c.goldOilLevel);
        std::map<GiftType, int> counts;
        const int draws = 4000;
        for (int i = 0; i < draws; ++i) {
            ForgetGifts();
            Gifts().firstGift = c.first;
            // A timer value other than zero makes it visible that GetGift resets it.
            Gifts().currentGiftTime = 50;
            Gifts().GetGift();
            ASSERT_EQ(Gifts().giftList.size(), 1u);
            EXPECT_FALSE(Gifts().firstGift);
            EXPECT_EQ(Gifts().currentGiftTime, 0.0f);
            ++counts[Gifts().giftList[0]->type];
        }
        // Goes over all four kinds, so one without an expected share, such as Tip, is checked to
        // have no draws at all.
        for (GiftType type : {GiftType::Gift, GiftType::GoldProduct, GiftType::Tip, GiftType::New}) {
            const auto expected = c.shares.find(type);
            const double share = counts[type] / static_cast<double>(draws);
            if (expected == c.shares.end())
                EXPECT_EQ(counts[type], 0) << c.what << " " << EnumName(type);
            else
                EXPECT_NEAR(share, expected->second, 0.03) << c.what << " " << EnumName(type);
        }
    }
}

TEST_F(GiftTest, RemovingAGiftAnnouncesTheQueueChange) {
    StartGame();
    Shop(1, 1).SetIsUnlock(true);
    Gifts().GetGift();
    Gifts().GetGift();
    // Counting starts after the two gifts were added, so just the removal is counted.
    EventCounter refreshed(EventEnum::RefreshTip);
    const GiftInfo* second = Gifts().giftList[1].get();
    Gifts().RemoveGift(Gifts().giftList[0].get());
    ASSERT_EQ(Gifts().giftList.size(), 1u);
    EXPECT_EQ(Gifts().giftList[0].get(), second);
    EXPECT_EQ(refreshed.count, 1);
}

}  // namespace
}  // namespace rewards_test
