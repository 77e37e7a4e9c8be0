/*
 * Checks two ad services by what they report and how often. LocalAdService loads an ad on a timer
 * and plays it as a countdown overlay in the scene; the fixture's ads is ended by hand through
 * Complete and Fail. In both, a request ends in a single done or failed call, and only one ad can
 * be up at a time. The tests move time on with Seconds and Frames and look at the overlay through
 * the scene.
 */
#include "FlowFixture.h"
#include "engine/ads/AdOverlay.h"
#include "engine/ads/LocalAdService.h"
#include "flow/AdManager.h"

namespace {

// What a service reported for one ad.
struct Outcome {
    int done = 0;
    int failed = 0;
    // Both callbacks point at this object, so it must stay in place until its ad has ended; a copy
    // would not see the counts.
    engine::AdService::Callback Done() {
        return [this] { ++done; };
    }
    engine::AdService::Callback Failed() {
        return [this] { ++failed; };
    }
};

class LocalAdServiceTest : public FlowTest {
protected:
    engine::Text* Countdown() {
        // Looked up anew on every call, because the overlay is in the scene only while an ad is
        // shown; null otherwise.
        engine::GameObject* g = scene->Find("RewardedAdOverlay/Panel/Countdown");
        return g ? g->GetComponent<engine::Text>() : nullptr;
    }
    bool OverlayShown() const { return scene->Find("RewardedAdOverlay") != nullptr; }
};

TEST_F(LocalAdServiceTest, AnAdLoadsInRealTimeThenCountsDownAndPays) {
    engine::LocalAdService local;
    EXPECT_FALSE(local.IsRewardAdReady()) << "nothing is loaded at start";
    // The two steps close in on the default load time from both sides: not ready at 1.9 seconds,
    // ready at 2.1.
    Seconds(1.9);
    EXPECT_FALSE(local.IsRewardAdReady());
    Seconds(0.2);
    ASSERT_TRUE(local.IsRewardAdReady());

    // The countdown runs on real time, so a paused game does not stop it.
    engine::Time::timeScale = 0.f;
    Outcome o;
    local.ShowRewardAd("Offline", o.Done(), o.Failed());
    EXPECT_TRUE(local.IsShowing());
    EXPECT_FALSE(local.IsRewardAdReady());
    ASSERT_TRUE(OverlayShown());
    ASSERT_NE(Countdown(), nullptr);
    EXPECT_EQ(Countdown()->text(), "5");
    engine::GameObject* title = scene->Find("RewardedAdOverlay/Panel/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::Text>()->text(), "Rewarded video");

    Seconds(1.0);
    EXPECT_EQ(Countdown()->text(), "4");
    // The label rounds the time left upwards: 4.9 seconds in, 0.1 is left and it still reads 1.
    // The next 0.2 pass the end at 5.1.
    Seconds(3.9);
    EXPECT_EQ(Countdown()->text(), "1");
    EXPECT_EQ(o.done, 0);
    Seconds(0.2);
    EXPECT_EQ(o.done, 1);
    EXPECT_EQ(o.failed, 0);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(local.IsShowing());

    // The next ad loads afresh.
    EXPECT_FALSE(local.IsRewardAdReady());
    Seconds(2.1);
    EXPECT_TRUE(local.IsRewardAdReady());
    // Long enough for another whole countdown: a loaded ad waits to be asked for, and the old
    // callback is not called again.
    Seconds(10);
    EXPECT_EQ(o.done, 1);
}

TEST_F(LocalAdServiceTest, ClosingTheOverlayEarlyFails) {
    // The arguments are the load time and the countdown in seconds, so the ad is ready after 0.6
    // and still has 3 of its 5 seconds to go when it is closed.
    engine::LocalAdService local(0.5, 5.0);
    Seconds(0.6);
    Outcome o;
    local.ShowRewardAd("TurnTable", o.Done(), o.Failed());
    Seconds(2.0);
    engine::GameObject* close = scene->Find("RewardedAdOverlay/Panel/btnCloseAd");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(o.failed, 1);
    // Runs past the moment the closed countdown would have ended, so a timer still going would
    // show up in done. The next ad, needing 0.5 seconds, loads meanwhile.
    Seconds(6.0);
    EXPECT_EQ(o.done, 0);
    EXPECT_EQ(o.failed, 1);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(local.IsRewardAdReady());
}

TEST_F(LocalAdServiceTest, TheOverlayTakesEveryTouchButItsCloseButton) {
    engine::GameObject* canvas = MakeCanvas("Game");
    // As large as the 750 x 1334 screen, so a touch that slips through the overlay counts as a
    // play wherever it lands.
    engine::GameObject* play = MakeElement(canvas, "btnPlay", {0, 0}, {750, 1334}, true);
    int plays = 0;
    play->GetComponent<engine::Button>()->onClick->AddListener([&] { ++plays; });
    auto click = [&](engine::Vec2 at) {
        using engine::PointerEvent;
        // Push only queues the events; the frames run afterwards deliver them.
        engine::InputQueue::Push(PointerEvent::Mouse(PointerEvent::Kind::Down, at));
        engine::InputQueue::Push(PointerEvent::Mouse(PointerEvent::Kind::Up, at));
        Frames(2);
    };
    click({375, 667});
    ASSERT_EQ(plays, 1) << "the game's button works without an ad";

    // With a load time of 0 the ad can be shown without letting any time pass.
    engine::LocalAdService local(0.0, 5.0);
    Outcome o;
    local.ShowRewardAd("Gift", o.Done(), o.Failed());
    Frames(1);
    click({375, 667});
    click({40, 40});
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(o.failed, 0);
    // The close button sits in the top-right corner.
    click({750 - 32 - 44, 1334 - 32 - 44});
    // That touch was at (674, 1258), 76 in from the right and top edges, as y runs up from the
    // bottom.
    EXPECT_EQ(o.failed, 1);
    EXPECT_EQ(o.done, 0);
    Frames(1);
    click({375, 667});
    EXPECT_EQ(plays, 2);
}

TEST_F(LocalAdServiceTest, AnAdThatCannotPlayFailsAtOnceAndATornDownOneFailsOnce) {
    engine::LocalAdService local(2.0, 5.0);
    Outcome early;
    local.ShowRewardAd("Offline", early.Done(), early.Failed());
    // No frame has run since the request, so the failure was reported from inside ShowRewardAd
    // itself.
    EXPECT_EQ(early.failed, 1) << "not loaded yet";
    EXPECT_FALSE(OverlayShown());

    Seconds(2.1);
    Outcome first, second;
    local.ShowRewardAd("Offline", first.Done(), first.Failed());
    local.ShowRewardAd("Gift", second.Done(), second.Failed());
    EXPECT_EQ(second.failed, 1) << "one ad at a time";
    EXPECT_EQ(first.failed, 0);

    // Takes the overlay away while its ad is running, which the service reports as a failure. Ten
    // more seconds, twice the countdown, must bring no second report.
    scene->Clear();
    EXPECT_EQ(first.failed, 1);
    EXPECT_FALSE(local.IsShowing());
    Seconds(10);
    EXPECT_EQ(first.done, 0);
    EXPECT_EQ(first.failed, 1);
}

TEST_F(LocalAdServiceTest, RewardsReachTheAdManagerFromTheFrameLoop) {
    engine::LocalAdService local(0.0, 5.0);
    // AdManager asks whichever service is in use. This one is a local, so ads must be put back
    // before the test ends, or the manager would be left with a dead service.
    engine::AdService::Use(&local);
    std::vector<AdWatchType> granted;
    AdManager::Instance().ShowRewardAd(AdWatchType::FlyBoost, [&](AdWatchType t) { granted.push_back(t); }, true);
    EXPECT_TRUE(granted.empty());
    Seconds(5.1);
    // Not an ASSERT, since an early return would skip putting ads back.
    EXPECT_EQ(granted, std::vector<AdWatchType>{AdWatchType::FlyBoost});
    engine::AdService::Use(&ads);
}

using ScriptedAdServiceTest = FlowTest;

TEST_F(ScriptedAdServiceTest, EndsOnlyTheAdOnTheScreenAndStaysReadyAsSet) {
    Outcome refused;
    ads.ShowRewardAd("Offline", refused.Done(), refused.Failed());
    EXPECT_EQ(refused.failed, 1) << "not ready";
    EXPECT_FALSE(ads.Complete());
    EXPECT_FALSE(ads.Fail());

    ads.SetReady(true);
    Outcome a, b;
    ads.ShowRewardAd("Offline", a.Done(), a.Failed());
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_FALSE(ads.IsRewardAdReady());
    EXPECT_TRUE(ads.Fail());
    EXPECT_EQ(a.failed, 1);
    EXPECT_EQ(a.done, 0);
    // Ready again at once, unlike the local service, which has to load first: SetReady(true) holds
    // until it is changed.
    EXPECT_TRUE(ads.IsRewardAdReady());

    // A callback may ask for the next ad straight away.
    ads.ShowRewardAd("Gift", [&] { ads.ShowRewardAd("FlyCoin", b.Done(), b.Failed()); }, nullptr);
    // Runs the Gift callback, which asks for FlyCoin from within. The Gift ad must already count
    // as over by then, or the inner request would be refused as a second ad.
    EXPECT_TRUE(ads.Complete());
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_EQ(ads.lastPlacement(), "FlyCoin");
    EXPECT_TRUE(ads.Complete());
    EXPECT_EQ(b.done, 1);
    // Offline, Gift and FlyCoin; the request refused at the start is not counted.
    EXPECT_EQ(ads.shownCount(), 3);
}

}  // namespace
