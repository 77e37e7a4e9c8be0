/*
 * Checks how AdManager turns a request for a rewarded ad into a grant: the callback runs once,
 * with the reason it was asked for, and not before the ad has been completed. The fixture's ad
 * service lets a test decide when an ad is ready and how it ends, while granted, messages and log
 * collect what came of it.
 */
#include "FlowFixture.h"
#include "flow/AdManager.h"

namespace {

class AdManagerTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        manager = &AdManager::Instance();
    }
    // Records what the reward callbacks received.
    std::function<void(AdWatchType)> Action() {
        // The callback holds the fixture itself, so it is good only for as long as the test runs.
        return [this](AdWatchType t) { granted.push_back(t); };
    }
    AdManager* manager = nullptr;
    std::vector<AdWatchType> granted;
};

// One request that must be refused: ask makes the call, and messages is the exact list of toasts
// it leaves, empty where the refusal is silent.
struct NotReadyCase {
    const char* name;
    std::function<void()> ask;
    std::vector<std::string> messages;
};

TEST_F(AdManagerTest, WithNoAdReadyNothingIsGrantedAndTheToastDependsOnTheCaller) {
    std::vector<double> passed;
    CallBack<double> withArgs = [&](AdWatchType t, const std::vector<double>& a) {
        granted.push_back(t);
        passed = a;
    };
    // The last argument decides on the toast: true shows it, false refuses in silence. The
    // overload that carries arguments has no such switch and shows it.
    const std::vector<NotReadyCase> cases = {
        {"bonus button", [this] { manager->ShowRewardAd(AdWatchType::Offline, Action(), true); },
         {"Please Wait,AD not ready"}},
        {"lock screen close",
         [this] { manager->ShowRewardAd(AdWatchType::NoReward, Action(), false); },
         {}},
        {"callback with arguments",
         [&] { manager->ShowRewardAd<double>(AdWatchType::GoldProduct, withArgs, {2.0}); },
         {"Please Wait,AD not ready"}},
    };
    for (const auto& c : cases) {
        // The fixture gathers toasts over the whole test, so each case has to start from an empty
        // list.
        messages.clear();
        c.ask();
        EXPECT_EQ(messages, c.messages) << c.name;
        EXPECT_EQ(ads.shownCount(), 0) << c.name;
    }
    // Making an ad ready later does not deliver anything for the refused requests.
    ads.SetReady(true);
    EXPECT_FALSE(ads.Complete());
    EXPECT_TRUE(granted.empty());
    EXPECT_TRUE(passed.empty());
    // A refusal is not a failure: the line logged for an ad that fails must not appear here.
    EXPECT_FALSE(log.Contains("播放视频失败"));
}

TEST_F(AdManagerTest, ACompletedAdGrantsOnceWithTheReasonItWasAskedFor) {
    ads.SetReady(true);
    EXPECT_TRUE(manager->RewardReady());
    manager->ShowRewardAd(AdWatchType::UpStage, Action(), true);
    EXPECT_TRUE(granted.empty()) << "nothing before the ad has been watched";
    EXPECT_FALSE(manager->RewardReady()) << "the ad is on the screen";
    EXPECT_EQ(ads.lastPlacement(), "UpStage");

    ASSERT_TRUE(ads.Complete());
    EXPECT_EQ(granted, std::vector<AdWatchType>{AdWatchType::UpStage});
    // With no ad left on the screen there is nothing to complete; a callback kept after its first
    // use would show up as a second grant.
    EXPECT_FALSE(ads.Complete());
    EXPECT_EQ(granted.size(), 1u);
    EXPECT_TRUE(messages.empty());

    std::vector<std::pair<AdWatchType, std::vector<int>>> calls;
    manager->ShowRewardAd<int>(
        AdWatchType::FlyCoin, [&](AdWatchType t, const std::vector<int>& a) { calls.emplace_back(t, a); }, {7, 9});
    ASSERT_TRUE(ads.Complete());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, AdWatchType::FlyCoin);
    EXPECT_EQ(calls[0].second, (std::vector<int>{7, 9}));
}

TEST_F(AdManagerTest, AFailedAdLogsAndGrantsNothing) {
    ads.SetReady(true);
    manager->ShowRewardAd(AdWatchType::TurnTable, Action(), true);
    ASSERT_TRUE(ads.Fail());
    EXPECT_TRUE(granted.empty());
    // No toast, although the request passed true: that switch covers only an ad that is not ready.
    // A failure leaves one info line in the log instead.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(log.Count("播放视频失败"), 1);
    EXPECT_EQ(log.Infos().back(), "[AdManager],[AdManager]:播放视频失败");
}

TEST_F(AdManagerTest, EveryReasonIsShownUnderItsOwnPlacementName) {
    // The position in this table is also the expected number of the enum value, from NoReward at 0
    // to UnLockFactoryShop at 11. Reordering the enum or inserting a value before the last one
    // therefore fails the loop below.
    const std::vector<std::pair<AdWatchType, std::string>> names = {
        {AdWatchType::NoReward, "NoReward"},
        {AdWatchType::Offline, "Offline"},
        {AdWatchType::TurnTable, "TurnTable"},
        {AdWatchType::UpStage, "UpStage"},
        {AdWatchType::UpGrade, "UpGrade"},
        {AdWatchType::Gift, "Gift"},
        {AdWatchType::GoldProduct, "GoldProduct"},
        {AdWatchType::FlyCoin, "FlyCoin"},
        {AdWatchType::FlyBoost, "FlyBoost"},
        {AdWatchType::FlyAutoCollect, "FlyAutoCollect"},
        {AdWatchType::UnLockWorkShop, "UnLockWorkShop"},
        {AdWatchType::UnLockFactoryShop, "UnLockFactoryShop"},
    };
    ads.SetReady(true);
    for (size_t i = 0; i < names.size(); ++i) {
        const auto& [type, name] = names[i];
        EXPECT_EQ(static_cast<int>(type), static_cast<int>(i)) << name;
        manager->ShowRewardAd(type, Action(), true);
        EXPECT_EQ(ads.lastPlacement(), name);
        // The ad has to end before the next round, as no other can be shown while it is up. It is
        // an ASSERT because granted.back() needs at least one grant.
        ASSERT_TRUE(ads.Complete());
        EXPECT_EQ(granted.back(), type) << name;
    }
}

}  // namespace
