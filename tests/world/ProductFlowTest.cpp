/*
 * Follows products from a workshop row along the exit path, through the pipes and into the ship,
 * and checks the texts, effects and coins that go with them. Tests open workshops while the world
 * starts, create items directly or by the CreateItem event, then advance frames and read state,
 * index and position. A recycled item returns to its pool with state None and is not destroyed, so
 * tests still read it through the old pointer. The index carried from the exit path into the pipe
 * route decides where a product joins that route.
 */
#include "WorldFixture.h"

#include <set>

#include "core/BasePoolComponent.h"
#include "core/EventManager.h"
#include "world/FinishComponent.h"
#include "world/ShipComponent.h"
#include "world/TextComponent.h"
#include "world/CoinEffectComponent.h"
#include "engine/ui/Canvas.h"

namespace {

using engine::Vec3;

// Lists the items the row's pool has handed out. A row without a pool gives an empty list, and
// empty slots are skipped. The pointers are borrowed: the pool keeps the objects.
std::vector<FinishComponent*> ItemsOut(WorkShopComponent* row) {
    std::vector<FinishComponent*> out;
    if (auto* pool = row->ItemPool())
        for (auto& g : pool->GetList)
            if (g) out.push_back(g->GetComponent<FinishComponent>());
    return out;
}

TEST_F(WorldTest, AProductTravelsFromItsWorkshopIntoTheShip) {
    StartWorld([] { Open(1, 3); });
    WorkShopComponent* row = Row(3);
    ShipComponent* ship = FactoryView(1)->shipComponent.get();
    ASSERT_TRUE(row && ship);
    std::vector<std::string> texts;
    row->CreateFinishGroup(42.0);
    auto items = ItemsOut(row);
    ASSERT_EQ(items.size(), 1u);
    FinishComponent* item = items[0];
    EXPECT_EQ(item->state, FinishMoveState::NormalSwim);
    EXPECT_EQ(item->transform()->localPosition.x, 0.f) << "the random x offset is dropped";
    std::set<FinishMoveState> seen;
    bool floated = false;
    // The state is recorded before each frame, so it must last across a frame boundary to be seen.
    // A stuck product ends the loop after 600 frames, ten seconds, and fails the None check.
    for (int i = 0; i < 60 * 10 && item->state != FinishMoveState::None; ++i) {
        seen.insert(item->state);
        Frames(1);
        if (!floated)
            if (auto* label = row->lb_parent->gameObject()->GetComponentInChildren<engine::Text>())
                floated = label->text() == "+42";
    }
    EXPECT_EQ(item->state, FinishMoveState::None) << "back in its pool within 10 s";
    for (FinishMoveState s : {FinishMoveState::NormalSwim, FinishMoveState::CanSwim, FinishMoveState::ReadyEnterCan,
                              FinishMoveState::EnterCan, FinishMoveState::EruptOut, FinishMoveState::StartErupt})
        EXPECT_TRUE(seen.count(s)) << static_cast<int>(s);
    EXPECT_TRUE(floated) << "the amount floats up at the collection point";
    EXPECT_TRUE(ItemsOut(row).empty());
    EXPECT_TRUE(ship->isPlayingEffect);
}

TEST_F(WorldTest, ThePipeRouteIsFollowedFromTheLengthOfTheExitPath) {
    StartWorld([] { Open(1, 2); });
    WorkShopComponent* row = Row(2);
    // posList2[skipped] is read below, so the route needs at least one point more than the exit
    // path.
    ASSERT_GE(row->posList2.size(), row->posList1.size() + 1);
    row->CreateFinishGroup(1.0);
    FinishComponent* item = ItemsOut(row).at(0);
    while (item->state != FinishMoveState::EnterCan) Frames(1);
    const size_t skipped = row->posList1.size();
    // With three exit points, for example, the item enters the pipes at index 3 and passes over
    // posList2[0] to posList2[2].
    EXPECT_EQ(item->index, static_cast<int>(skipped)) << "the index is not reset between the legs";
    // From here it heads straight for posList2[skipped]: it never comes near the skipped points.
    const Vec3 target = row->posList2[skipped];
    float last = Vec3::Distance(item->transform()->position(), target);
    while (item->index == static_cast<int>(skipped)) {
        Frames(1);
        const float d = Vec3::Distance(item->transform()->position(), target);
        EXPECT_LE(d, last + 1e-4f);
        last = d;
        for (size_t k = 0; k < skipped; ++k) {
            // A skipped point at the same place as the target is exempt, because the item has to
            // arrive there.
            if (!Approx(row->posList2[k], target)) {
                EXPECT_GT(Vec3::Distance(item->transform()->position(), row->posList2[k]), 0.05f);
            }
        }
    }
}

TEST_F(WorldTest, ARouteNoLongerThanTheExitPathGoesStraightToTheShip) {
    StartWorld([] { Open(1, 1); });
    WorkShopComponent* row = Row(1);
    row->CreateFinishGroup(1.0);
    FinishComponent* item = ItemsOut(row).at(0);
    // Equal lengths put the carried index one past the last route point, so the next frame goes on
    // to EruptOut. The point at 100 is a decoy: a visit would show in the height.
    item->posList2.assign(item->posList1.size(), Vec3{100, 100, 100});
    while (item->state != FinishMoveState::EnterCan) Frames(1);
    Frames(1);
    EXPECT_EQ(item->state, FinishMoveState::EruptOut);
    Frames(1);
    EXPECT_LT(item->transform()->position().y, 99.f) << "it never visits the route";
}

TEST_F(WorldTest, HigherLevelsClimbTheExitPathFaster) {
    // Step lengths on the exit path are (level + normalSpeed) x dt; on the pipes speed x dt.
    StartWorld([] { Open(1, 1); });
    WorkShopComponent* row = Row(1);
    // The steps fit a normalSpeed of 10: 1 + 10 = 11 and 25 + 10 = 35. The pipe case keeps level
    // 25 and still expects 30, so the level does not count there.
    struct Case {
        int level;
        FinishMoveState state;
        float step;
    } cases[] = {{1, FinishMoveState::ReadyEnterCan, 11.f}, {25, FinishMoveState::ReadyEnterCan, 35.f},
                 {25, FinishMoveState::EnterCan, 30.f}};
    for (const Case& c : cases) {
        Shop(1).SetLevel(c.level);
        row->CreateFinishGroup(1.0);
        FinishComponent* item = ItemsOut(row).back();
        // State, index and both paths are overwritten to measure one Step alone. The point is 50
        // units up, far beyond the longest step of 3.5, so arrival cannot cut the step short.
        item->state = c.state;
        item->index = 0;
        item->posList1 = {item->transform()->position() + Vec3{0, 50, 0}};
        item->posList2 = item->posList1;
        const Vec3 before = item->transform()->position();
        item->Step(0.1f);
        EXPECT_NEAR(Vec3::Distance(before, item->transform()->position()), c.step * 0.1f, 1e-3f) << c.level;
        // Leaves the row empty, so the next case starts without this item.
        row->RecycleAllItems();
    }
}

TEST_F(WorldTest, ShipEffectsStartOnceForItsOwnFactory) {
    StartWorld();
    ShipComponent* ship = FactoryView(1)->shipComponent.get();
    ASSERT_FALSE(ship->effectList.empty());
    for (auto& e : ship->effectList) EXPECT_FALSE(e->isPlaying()) << "stopped at creation";
    auto& bus = EventManager::Instance();
    bus.EmitEvent<int>(EventEnum::FinisErupt, 2);
    EXPECT_FALSE(ship->isPlayingEffect) << "another factory's product";
    bus.EmitEvent<int>(EventEnum::FinisErupt, 1);
    EXPECT_TRUE(ship->isPlayingEffect);
    for (auto& e : ship->effectList) {
        EXPECT_TRUE(e->isPlaying());
        // Stopped by hand while isPlayingEffect stays set, so a restart by the second product
        // would show.
        e->Stop();
    }
    bus.EmitEvent<int>(EventEnum::FinisErupt, 1);
    for (auto& e : ship->effectList) EXPECT_FALSE(e->isPlaying()) << "the second product starts nothing";
}

TEST_F(WorldTest, ProductsOnlyForTheChosenFactory) {
    StartWorld([] {
        Open(1, 1);
        Mgr().GetFactoryInfo(2)->UnlockFactoryNoTime();
        Open(11, 11);
    });
    auto& bus = EventManager::Instance();
    // The payload begins with the workshop id. Row 11 is open and its factory unlocked, so only
    // the choice of factory can hold this item back.
    bus.EmitEvent<std::vector<double>>(EventEnum::CreateItem, {11.0, 5.0});
    EXPECT_TRUE(ItemsOut(Row(11)).empty()) << "factory 2 is not the chosen one";
    bus.EmitEvent<std::vector<double>>(EventEnum::CreateItem, {1.0, 5.0});
    EXPECT_EQ(ItemsOut(Row(1)).size(), 1u);
    EXPECT_TRUE(ItemsOut(Row(2)).empty()) << "another workshop's item";
    Mgr().ChangeChooseFactory(2);
    EXPECT_TRUE(ItemsOut(Row(1)).empty()) << "leaving the factory clears its products";
}

TEST_F(WorldTest, RecyclingKillsTheItemsTweensButNotTheLandingBurst) {
    StartWorld([] { Open(1, 1); });
    WorkShopComponent* row = Row(1);
    row->CreateFinishGroup(1.0);
    FinishComponent* item = ItemsOut(row).at(0);
    while (item->state != FinishMoveState::StartErupt) Frames(1);
    // Two frames into StartErupt the jump is under way, so recycling has a live tween to kill. Had
    // it survived, the 40 frames below would move the parked item.
    Frames(2);
    row->RecycleAllItems();
    EXPECT_EQ(item->state, FinishMoveState::None);
    const Vec3 parked = item->transform()->position();
    Frames(40);
    EXPECT_TRUE(Approx(parked, item->transform()->position())) << "the jump was killed";
    bool burst = false;
    // The burst hangs under a landing point, not under the item, so recycling the item leaves it
    // alone. The search covers the whole list because the test does not know which point was used.
    for (auto& land : FactoryView(1)->shipComponent->endPosList)
        if (auto* p = land->gameObject()->GetComponentInChildren<engine::ParticleSystem>(); p && p->IsAlive()) burst = true;
    EXPECT_TRUE(burst) << "the landing point's burst still plays";
}

TEST_F(WorldTest, FloatingTextRisesAndReturnsToItsPool) {
    StartWorld([] { Open(1, 1); });
    WorkShopComponent* row = Row(1);
    row->ShowGetGoldAction(1500.0);
    auto* text = row->lb_parent->gameObject()->GetComponentInChildren<TextComponent>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->gameObject()->GetComponentInChildren<engine::Text>()->text(), "+1.5K");
    EXPECT_TRUE(text->isStart);
    Seconds(1.7);
    EXPECT_TRUE(text->isStart) << "two units at one per second take about 1.9 s";
    // Brings the total to 2.1 s, so the two checks enclose the expected 1.9 s from both sides.
    Seconds(0.4);
    EXPECT_FALSE(text->isStart);
    EXPECT_EQ(row->lb_parent->childCount(), 0) << "back in its pool";
}

// Ten minutes of play with five workshops producing: items, texts and coins
// come from their pools, so the scene does not grow once they are warm.
TEST_F(WorldTest, TenMinutesOfPlayKeepTheSceneFlat) {
    StartWorld([] { Open(1, 5); });
    // The pools fill up during these 90 s. Afterwards the count must match exactly, so one extra
    // object left behind fails the test.
    Seconds(90);
    const int warm = WorldLoader::CountSceneObjects();
    int most = 0;
    for (int minute = 0; minute < 9; ++minute) {
        Seconds(60);
        // Sampled once a minute, so that a world where nothing is produced cannot pass as flat.
        most = std::max(most, WorldLoader::CountProductsInFlight());
        EXPECT_EQ(WorldLoader::CountSceneObjects(), warm) << "after minute " << minute + 2;
    }
    EXPECT_GT(most, 0) << "products were flowing";
}

}  // namespace

namespace {

// A burst on a screen-space canvas: `num` coins from the pool fly to the
// target and the end action runs once, when the last one lands.
TEST_F(WorldTest, CoinBurstEndsOnceWhenTheLastCoinLands) {
    StartWorld();
    engine::GameObject* canvas = scene->CreateObject("Canvas", nullptr, true);
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* target = scene->CreateObject("Target", canvas, true);
    target->transform()->localPosition = {200.f, 400.f, 0.f};
    engine::GameObject* coin = scene->CreateObject("Coin", canvas, true);
    struct Case {
        int num;
        int ends;
    } cases[] = {{3, 1}, {0, 0}};
    // With no coins nothing lands, so the end action does not run at all: code that waits for it
    // would wait forever when num is 0.
    int type = static_cast<int>(PoolType::GoldCoin);
    for (const Case& c : cases) {
        engine::GameObject* host = scene->CreateObject("Burst", canvas, true);
        // The host stays inactive while the component is added and filled in, so activation finds
        // coin, count, target and pool type already set.
        host->SetActive(false);
        auto* burst = host->AddComponent<CoinEffectComponent>();
        burst->Coin = coin;
        burst->num = c.num;
        burst->targetPos = target->transform();
        burst->poolType = static_cast<PoolType>(type);
        host->SetActive(true);
        int ends = 0;
        // The callback refers to locals of this pass, so the burst has to finish before the pass
        // ends; the one second below covers the flight.
        burst->StartEffect([&](CoinEffectComponent* b) {
            ++ends;
            EXPECT_EQ(b, burst);
        });
        Seconds(1.0);
        EXPECT_EQ(ends, c.ends) << c.num << " coins";
        EXPECT_EQ(burst->endActionCount, c.num);
        EXPECT_EQ(host->transform()->childCount(), 0) << "the coins went back to their pool";
    }
    EXPECT_FALSE(coin->activeSelf()) << "the template in the scene is hidden once registered";
}

}  // namespace
