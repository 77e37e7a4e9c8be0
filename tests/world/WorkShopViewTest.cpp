/*
 * Checks that the workshop rows, factory views and collect button of a headless world follow the
 * game model. A test starts the world through StartWorld, usually with a callback that opens
 * workshops as a saved game would, then changes the model or clicks a button by its name and reads
 * labels, visibility and state back. Some results must be there as soon as the call returns, and
 * those are read without a frame in between. Others are written by the rows' own frame step, so
 * there Frames has to run between the change and the expectation. Waits run on the manual clock,
 * while animations and production run on frames.
 */
#include "WorldFixture.h"

#include <functional>

#include "core/EventManager.h"
#include "core/WorkLevelSpeed.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "ui/UI.h"
#include "world/BaseResetFactoryComponent.h"
#include "world/CollectComponent.h"
#include "world/FactoryUnlockComponent.h"
#include "world/WorldText.h"

namespace {

// A null reference counts as not shown. The check includes the parents, so a part under a hidden
// panel reads as hidden even when its own flag is on.
bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }
// The placeholder stands in for a null label, so a missing label fails a comparison with a
// readable message instead of crashing.
std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : std::string("<none>"); }

TEST_F(WorldTest, NewGameShowsWorkshopOneReadyToUnlock) {
    StartWorld();
    WorkShopComponent* row = Row(1);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(Shown(row->nd_lock));
    EXPECT_TRUE(Shown(row->nd_unlockCost));
    EXPECT_FALSE(Shown(row->nd_unlockTime));
    EXPECT_FALSE(Shown(row->nd_unlock));
    EXPECT_TRUE(Shown(row->finger));
    // The first workshop costs nothing, and its price has a space after the sprite tag, unlike the
    // collect label further down.
    EXPECT_EQ(TextOf(row->lb_cost), "<sprite=0> 0");
    // The other rows wait, hidden; only the next one offers its lock panel.
    for (int id = 2; id <= 10; ++id) {
        EXPECT_FALSE(Shown(Row(id)->nd_lock)) << id;
        EXPECT_FALSE(Shown(Row(id)->finger)) << id;
    }
    // Labels carry the id counted over all factories, not the place inside one: 23 is the third
    // row of factory 3 and still reads "23".
    EXPECT_EQ(TextOf(Row(7)->lb_id), "7");
    EXPECT_EQ(TextOf(Row(23)->lb_id), "23");
}

TEST_F(WorldTest, FactoryFacesFollowTheirLockState) {
    StartWorld();
    BaseFactoryComponent* open = FactoryView(1);
    BaseFactoryComponent* locked = FactoryView(2);
    ASSERT_TRUE(open && locked);
    // Go by the checks here and not by the list names: LockShowList is active on the open factory,
    // UnlockShowList on the locked one.
    for (auto& g : open->LockShowList) EXPECT_TRUE(g->activeSelf());
    for (auto& g : open->UnlockShowList) EXPECT_FALSE(g->activeSelf());
    for (auto& g : locked->LockShowList) EXPECT_FALSE(g->activeSelf());
    for (auto& g : locked->UnlockShowList) EXPECT_TRUE(g->activeSelf());
    EXPECT_FLOAT_EQ(locked->transform()->position().x, 30.f) << "factories stand moveX apart";
    // No frame runs after this call, so the view has to swap both lists while the model unlocks.
    Mgr().GetFactoryInfo(2)->UnlockFactoryNoTime();
    for (auto& g : locked->LockShowList) EXPECT_TRUE(g->activeSelf());
    for (auto& g : locked->UnlockShowList) EXPECT_FALSE(g->activeSelf());
}

TEST_F(WorldTest, PayingStartsTheWaitThenTheUnlockAnimationHandsOnTheLockPanel) {
    // With workshop 1 open, workshop 2 is the next in line and the one that offers its lock panel.
    StartWorld([] { Open(1, 1); });
    PlayerManager::Instance().SetGold(1e9);
    WorkShopComponent* row = Row(2);
    ASSERT_TRUE(Shown(row->nd_lock));
    row->OnClick("btn_lock");
    ASSERT_TRUE(Shop(2).WaitUnlock());
    EXPECT_TRUE(Shown(row->nd_unlockTime));
    EXPECT_FALSE(Shown(row->nd_unlockCost));
    Frames(1);
    // The length of the wait comes from the tables, so only the shape HH:MM:SS, eight characters,
    // is checked.
    EXPECT_EQ(TextOf(row->lb_unlockTime).size(), 8u) << TextOf(row->lb_unlockTime);
    // One second past the end of the wait. The wall clock moves only by such calls; the frame
    // below lets the model notice it.
    clock.AdvanceSeconds(Shop(2).GetWaitUnlockTimeSec() + 1);
    Frames(1);
    ASSERT_TRUE(Shop(2).IsUnlock());
    EXPECT_TRUE(row->unlocking());
    EXPECT_FALSE(Shown(row->nd_lock));
    EXPECT_TRUE(Shown(row->nd_unlock));
    EXPECT_FALSE(row->leftJoin->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(Row(3)->nd_lock)) << "the next lock panel waits for the end";
    // The animation counts frame time. These 174 frames and the one above make about 2.92 s, just
    // short of 3 s; the 12 frames of the next step take it to about 3.12 s.
    Seconds(2.9);
    EXPECT_TRUE(row->unlocking());
    // The UI may not exist yet at this point, which also counts as the form not being open.
    EXPECT_FALSE(UI::Existing() && UI::Existing()->IsShowing("UI/UILock")) << "the lock form waits for the end";
    // Cleared here so that the error check at the end covers only the frames in which the
    // animation ends and the form opens.
    log.Clear();
    Seconds(0.2);
    EXPECT_FALSE(row->unlocking()) << "the animation lasts 3 s";
    EXPECT_TRUE(Shown(Row(3)->nd_lock));
    EXPECT_TRUE(row->leftJoin->gameObject()->activeSelf());
    // Both parts must be back at rest when the animation is over: full scale and no offset, within
    // the tolerance of Approx.
    EXPECT_TRUE(Approx(row->diaopai->localScale, {1, 1, 1}));
    EXPECT_TRUE(Approx(row->guandao->localPosition, {0, 0, 0}));
    // The end of the animation opens the lock form.
    ASSERT_NE(UI::Existing(), nullptr);
    EXPECT_TRUE(UI::Instance().IsShowing("UI/UILock")) << "the lock form did not open";
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(WorldTest, LevelButtonAndLabelsFollowLevelStageAndGold) {
    StartWorld([] { Open(1, 1); });
    WorkShopComponent* row = Row(1);
    // The button has to follow a gold change at once, so it is read without a frame. The level
    // label is written in the row's frame step and needs one.
    PlayerManager::Instance().SetGold(0);
    EXPECT_FALSE(row->btn_levelUp->interactable) << "level 1 costs more than nothing";
    PlayerManager::Instance().SetGold(1e12);
    EXPECT_TRUE(row->btn_levelUp->interactable);
    Frames(1);
    EXPECT_EQ(TextOf(row->lb_level), "Lv 1");
    row->OnClick("btn_levelUp");
    EXPECT_EQ(Shop(1).Level(), 2);
    Frames(1);
    EXPECT_EQ(TextOf(row->lb_level), "Lv 2");
    // Searching backwards from position 0 can match only at the start, so this is a "begins with"
    // test. The number itself depends on the tables and is left open.
    EXPECT_EQ(TextOf(row->lb_speed).rfind("<sprite=0> ", 0), 0u);
    EXPECT_NE(TextOf(row->lb_speed).find("/s"), std::string::npos);

    // Read from the tables so that the last two cases stay at the edge when the limit changes.
    const int maxStage = ConfigManager::Instance().general()->maxStage;
    // At the top level the button changes its meaning. Below the last stage it offers "ReSet" even
    // with no gold; at the last stage it reads "Max" and stays off even with 1e300 gold. The stage
    // mark appears from stage 1 on.
    struct Case {
        int stage;
        double gold;
        bool interactable;
        const char* price;
    } cases[] = {{0, 0, true, "ReSet"}, {maxStage - 1, 0, true, "ReSet"}, {maxStage, 1e300, false, "Max"}};
    for (const Case& c : cases) {
        Shop(1).SetStage(c.stage);
        Shop(1).SetLevel(WorkShop::maxLevel);
        PlayerManager::Instance().SetGold(c.gold);
        // Button, price and stage mark are all read without a frame, so the setters above must
        // have updated them already.
        EXPECT_EQ(row->btn_levelUp->interactable, c.interactable) << "stage " << c.stage;
        EXPECT_EQ(TextOf(row->lb_levelUpCost), c.price) << "stage " << c.stage;
        EXPECT_EQ(Shown(row->nd_Stage), c.stage > 0);
    }
}

TEST_F(WorldTest, LevelModelIsSwappedOnlyWhenItsKindChanges) {
    StartWorld([] { Open(1, 1); });
    WorkShopComponent* row = Row(1);
    const auto* levels = ConfigManager::GetConfig<WorkLevelSpeed>();
    // The start values for the walk through the levels: the model object now under the parent and
    // its kind.
    engine::GameObject* previous = row->luoxuanjiangParent->GetChild(0)->gameObject();
    PoolType previousKind = row->LuoXuanType;
    EXPECT_EQ(previousKind, PoolType::LuoXuanJiang1);
    for (int level = 2; level <= WorkShop::maxLevel; ++level) {
        Shop(1).SetLevel(level);
        ASSERT_EQ(row->luoxuanjiangParent->childCount(), 1) << "one model at a time, level " << level;
        engine::GameObject* model = row->luoxuanjiangParent->GetChild(0)->gameObject();
        // The table entry for the level decides which kind is expected, so the test follows the
        // table instead of fixed level limits.
        const PoolType kind = levels->GetConfigInfoByKey(level)->Type;
        EXPECT_EQ(row->LuoXuanType, kind);
        // The same kind must keep the same object, another kind must bring another one. The old
        // pointer is only compared, not used, so it does not matter what became of that model.
        if (kind == previousKind)
            EXPECT_EQ(model, previous) << "level " << level << " shares its kind: same model object";
        else
            EXPECT_NE(model, previous) << "level " << level << " changes the kind";
        previous = model;
        previousKind = kind;
    }
    // The walk began at LuoXuanJiang1 and has to end at LuoXuanJiang6, so a table in which the
    // kind stays the same cannot pass.
    EXPECT_EQ(previousKind, PoolType::LuoXuanJiang6);
}

TEST_F(WorldTest, EfficientProductionRefreshesOnlyTheFirstThreeOfEachFactory) {
    StartWorld([] {
        Open(1, 10);
        Mgr().GetFactoryInfo(2)->UnlockFactoryNoTime();
        Open(11, 15);
    });
    // The chosen rows cover places 1 to 4 and 10 of factory 1, and places 1, 3 and 4 of factory 2.
    // All of them are open.
    auto mark = [&] {
        for (int id : {1, 2, 3, 4, 10, 11, 13, 14}) Row(id)->lb_speed->SetText("stale");
    };
    // A row counts as refreshed when it has overwritten the marker. No frame runs between the
    // marking and this check, so only the reaction to the event shows up.
    auto refreshed = [&] {
        std::vector<int> out;
        for (int id : {1, 2, 3, 4, 10, 11, 13, 14})
            if (Row(id)->lb_speed->text() != "stale") out.push_back(id);
        return out;
    };
    // The first three are counted inside each factory: 11 and 13 are places 1 and 3 of factory 2
    // and refresh, while 4, 10 and 14 do not. ProductPrize reaches all sampled rows, the other two
    // types none of them.
    struct Case {
        UpgradeType type;
        std::vector<int> expected;
    } cases[] = {{UpgradeType::EfficientProduction, {1, 2, 3, 11, 13}},
                 {UpgradeType::ProductPrize, {1, 2, 3, 4, 10, 11, 13, 14}},
                 {UpgradeType::PipelineSpeed, {}},
                 {UpgradeType::AutoCollectTime, {}}};
    for (const Case& c : cases) {
        // Needed for each case, since the previous one may have replaced the markers.
        mark();
        // The info lives on the stack for one pass, so listeners must be done with the pointer
        // when EmitEvent returns.
        UpgradeInfo info(c.type, 1, nullptr);
        EventManager::Instance().EmitEvent<UpgradeInfo*>(EventEnum::GradeLevelUp, &info);
        EXPECT_EQ(refreshed(), c.expected) << EnumName(c.type);
    }
}

TEST_F(WorldTest, CountdownDropsTheDays) {
    // 25 h leaves 1 h once the full day is dropped. 3909 s is 3600 + 5 * 60 + 9, hence 01:05:09.
    // Fractions are cut and not rounded, so 59.9 reads 59, and a time already past reads as zero.
    const std::pair<double, const char*> cases[] = {
        {25 * 3600.0, "01:00:00"}, {3909.0, "01:05:09"}, {59.9, "00:00:59"}, {0.0, "00:00:00"},
        {-5.0, "00:00:00"},        {86399.0, "23:59:59"}};
    for (auto [seconds, text] : cases) {
        std::string s;
        // The formatter appends to the string it is given, so each case starts with an empty one.
        WorldText::AppendCountdown(s, static_cast<int64_t>(seconds * engine::kTicksPerSecond));
        EXPECT_EQ(s, text) << seconds;
    }
}

TEST_F(WorldTest, AWaitOfTwentyFiveHoursReadsOneHour) {
    StartWorld([] { Open(1, 1); });
    WorkShop& shop = Shop(2);
    // The setters put the model straight into the waiting state, without price or click, which
    // lets the test choose the exact end.
    shop.SetEndUnlockTime(engine::Clock::Now() + 25LL * 3600 * engine::kTicksPerSecond);
    shop.SetWaitUnlock(true);
    Frames(1);
    EXPECT_EQ(TextOf(Row(2)->lb_unlockTime), "01:00:00");
}

TEST_F(WorldTest, TheUnlockCountdownFollowsTheClockSecondBySecond) {
    StartWorld([] { Open(1, 1); });
    WorkShop& shop = Shop(2);
    shop.SetEndUnlockTime(engine::Clock::Now() + 10LL * engine::kTicksPerSecond);
    shop.SetWaitUnlock(true);
    // The steps add up: 0, 0.4, 0.9, 1.1 and 8.1 s have passed, which leaves 10, 9.6, 9.1, 8.9 and
    // 1.9 s. With the fraction cut, these read 10, 9, 9, 8 and 1.
    const std::pair<double, const char*> steps[] = {
        {0.0, "00:00:10"}, {0.4, "00:00:09"}, {0.5, "00:00:09"}, {0.2, "00:00:08"}, {7.0, "00:00:01"}};
    for (auto [seconds, text] : steps) {
        clock.AdvanceSeconds(seconds);
        Frames(1);
        EXPECT_EQ(TextOf(Row(2)->lb_unlockTime), text) << "after " << seconds << " s more";
    }
    // A new end time shows at once.
    shop.SetEndUnlockTime(engine::Clock::Now() + 3600LL * engine::kTicksPerSecond);
    Frames(1);
    EXPECT_EQ(TextOf(Row(2)->lb_unlockTime), "01:00:00");
}

TEST_F(WorldTest, ResetPanelShowsOnceEveryWorkshopIsOpen) {
    // Nine of the ten workshops are open, one short of what the panel asks for.
    StartWorld([] { Open(1, 9); });
    BaseFactoryComponent* view = FactoryView(1);
    EXPECT_FALSE(view->Upgrade->gameObject()->activeSelf());
    Shop(10).UnlockWorkShopNoTime();
    EXPECT_TRUE(view->Upgrade->gameObject()->activeSelf()) << "the last unlock shows it at once";
    const std::string cost = TextOf(view->Upgrade->lb_cost);
    // Only the leading sprite tag is checked, since the price comes from the game's tables.
    EXPECT_EQ(cost.rfind("<sprite=0>", 0), 0u);
    PlayerManager::Instance().SetGold(1e300);
    // The click has to do everything before it returns: count the reset and hide the panel again.
    view->Upgrade->OnClick("btn_up");
    EXPECT_EQ(Mgr().GetFactoryInfo(1)->ResetCount(), 1);
    EXPECT_FALSE(view->Upgrade->gameObject()->activeSelf());
}

TEST_F(WorldTest, CollectMovesTheWaitingGoldToTheWallet) {
    StartWorld([] { Open(1, 2); });
    auto* collect = scene->FindObjectOfType<CollectComponent>();
    ASSERT_NE(collect, nullptr);
    PlayerManager::Instance().SetGold(0);
    collect->OnClick("btnCollect");  // nothing waiting: still the flash, 0 gold
    EXPECT_TRUE(collect->flashAnimation->isPlaying());
    EXPECT_EQ(PlayerManager::Instance().Gold(), 0.0);
    // 480 frames, during which the economy ticks let gold pile up in factory 1.
    Seconds(8);
    // Read directly before the click with no frame in between, so nothing more is produced. The
    // wallet starts at 0, which makes the exact comparison of the doubles below valid.
    const double waiting = Mgr().GetFactoryInfo(1)->GetAllWorkGold();
    ASSERT_GT(waiting, 0);
    EXPECT_EQ(collect->lb_workAllGold->text().rfind("<sprite=0>", 0), 0u);
    collect->OnClick("btnCollect");
    EXPECT_EQ(PlayerManager::Instance().Gold(), waiting);
    EXPECT_EQ(Mgr().GetFactoryInfo(1)->GetAllWorkGold(), 0.0);
    // The label has to drop to zero with the click itself, without a frame.
    EXPECT_EQ(collect->lb_workAllGold->text(), "<sprite=0>0");
}

}  // namespace

namespace {

// The skip buttons: a watched ad unlocks at once, a failed one changes nothing.
TEST_F(WorldTest, WatchingTheAdSkipsTheWait) {
    StartWorld([] { Open(1, 4); });
    PlayerManager::Instance().SetGold(1e30);
    WorkShopComponent* row = Row(5);
    row->OnClick("btn_lock");
    ASSERT_TRUE(Shop(5).WaitUnlock()) << "workshop 5 waits a minute";
    // Set once; it holds for all three ads of this test.
    ads.SetReady(true);
    // The click only starts the ad. The test then ends it by hand, first with a failure and later
    // with success.
    row->OnClick("btn_shipin");
    ASSERT_TRUE(ads.Fail());
    EXPECT_FALSE(Shop(5).IsUnlock());
    // The failed ad left the workshop waiting, so the button can be used again.
    row->OnClick("btn_shipin");
    ASSERT_TRUE(ads.Complete());
    EXPECT_TRUE(Shop(5).IsUnlock());
    EXPECT_TRUE(row->unlocking()) << "an ad unlock plays the animation too";

    FactoryInfo* f2 = Mgr().GetFactoryInfo(2);
    // The lock panel belongs to the view of factory 2 and is looked up below it. The same course
    // follows as for a workshop: start the wait, then end it with an ad.
    auto* panel = FactoryView(2)->gameObject()->GetComponentInChildren<FactoryUnlockComponent>();
    ASSERT_NE(panel, nullptr);
    panel->OnClick("btn_unlock");
    ASSERT_TRUE(f2->WaitUnlock());
    EXPECT_TRUE(panel->nd_unlockTime->activeSelf());
    EXPECT_FALSE(panel->nd_unlockCost->activeSelf());
    panel->OnClick("btn_ad");
    ASSERT_TRUE(ads.Complete());
    EXPECT_TRUE(f2->IsUnlock());
    EXPECT_FALSE(panel->gameObject()->activeInHierarchy()) << "an open factory hides its lock panel";
}

}  // namespace

namespace {

// Runs a change of the model once, in its frame's update walk; it stands
// after every row, so the rows' own steps in that frame came before it.
class ModelPoke : public engine::Component {
    GW_COMPONENT(ModelPoke)
public:
    std::function<void()> once;
    void Update() override {
        if (!once) return;
        // The function is moved out and the member cleared before it runs, so it runs once even if
        // it sets a new one. The explicit null is needed because a moved-from std::function has no
        // defined content. The test also reads the empty member as proof that the change ran.
        auto change = std::move(once);
        once = nullptr;
        change();
    }
};

TEST_F(WorldTest, RowsShowAModelChangeInItsFrameAndDoNoWorkWhileNothingChanges) {
    StartWorld([] { Open(1, 1); });
    // Created after the world has been built, which is what places it behind the rows in the
    // update walk.
    auto* poke = scene->CreateObject("poke")->AddComponent<ModelPoke>();
    // Lets the rows finish their first display, so that the count below starts from a quiet world.
    Frames(2);
    // FrameStatesShown is a running total, so the work of a stretch of frames is the difference
    // before and after it.
    auto shownOver = [](int frames, auto&& run) {
        const unsigned long before = BaseWorkComponent::FrameStatesShown();
        run(frames);
        return BaseWorkComponent::FrameStatesShown() - before;
    };
    EXPECT_EQ(shownOver(20, [this](int n) { Frames(n); }), 0u) << "an untouched world shows nothing again";

    struct Case {
        const char* what;
        std::function<void()> change;
        int row;
        const char* level;      // lb_level of the row after that frame
        const char* countdown;  // lb_unlockTime, nullptr: not checked
    };
    // The cases build on one another. Workshop 1 goes from level 1 to 2 and then 7, and the wait
    // of workshop 2 must have started before it can be cut short. The checks after the loop rely
    // on the end state: level 7 in row 1 and 5 s left in row 2.
    const Case cases[] = {
        {"a level up", [] { Shop(1).LevelUp(); }, 1, "Lv 2", nullptr},
        {"a level set", [] { Shop(1).SetLevel(7); }, 1, "Lv 7", nullptr},
        {"an unlock", [] { Shop(3).SetIsUnlock(true); }, 3, "Lv 1", nullptr},
        {"the wait starts",
         [] {
             Shop(2).SetEndUnlockTime(engine::Clock::Now() + 90LL * engine::kTicksPerSecond);
             Shop(2).SetWaitUnlock(true);
         },
         2, nullptr, "00:01:30"},
        {"the wait is cut short",
         [] { Shop(2).SetEndUnlockTime(engine::Clock::Now() + 5LL * engine::kTicksPerSecond); }, 2, nullptr,
         "00:00:05"},
    };
    PlayerManager::Instance().SetGold(1e30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        poke->once = c.change;
        // A single frame on purpose: the rows have already taken their step when the change runs,
        // so the new text must be written later in the same frame.
        Frames(1);
        EXPECT_FALSE(poke->once) << "the change ran in that frame";
        if (c.level) {
            EXPECT_EQ(TextOf(Row(c.row)->lb_level), c.level);
        }
        if (c.countdown) {
            EXPECT_EQ(TextOf(Row(c.row)->lb_unlockTime), c.countdown);
        }
    }
    // While a row waits the countdowns follow the clock every frame.
    clock.AdvanceSeconds(1.0);
    // Here the count has to grow, because a waiting row is shown again as its clock runs. One of
    // the 5 s is gone, hence 00:00:04.
    EXPECT_GT(shownOver(1, [this](int n) { Frames(n); }), 0u);
    EXPECT_EQ(TextOf(Row(2)->lb_unlockTime), "00:00:04");
    // Ends the last wait, after which no row has a countdown to follow.
    Shop(2).UnlockWorkShopNoTime();
    Frames(1);
    EXPECT_EQ(TextOf(Row(2)->lb_level), "Lv 1");
    EXPECT_EQ(shownOver(20, [this](int n) { Frames(n); }), 0u) << "quiet again once nothing waits";

    // A change while the game is paused shows on the first frame after.
    BaseMonBehaviour::gamePaused = true;
    Shop(1).SetLevel(9);
    Frames(1);
    // The model is already at level 9, but a paused row keeps the text of its last shown state.
    EXPECT_EQ(TextOf(Row(1)->lb_level), "Lv 7");
    BaseMonBehaviour::gamePaused = false;
    Frames(1);
    EXPECT_EQ(TextOf(Row(1)->lb_level), "Lv 9");
}

}  // namespace
