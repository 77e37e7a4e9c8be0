/*
 * Drives the camera of a started world through touches, inertia steps and scene events, and checks
 * its height, speed and scroll limits. Limit checks open workshops while the world starts, then
 * set the scene on screen and call CheckCamYPos to refresh the limits. Drag tests share a setup
 * with ten open workshops, which gives a range of -30 to 72. Touches go start, move, end, and the
 * release leaves a speed that InertiaStep uses up; positive speed means down.
 */
#include "WorldFixture.h"

#include "core/EventManager.h"
#include "engine/render/Camera.h"

namespace {

// The lower scroll limit follows the next workshop that can be unlocked.
struct LimitCase {
    const char* what;
    int openUpTo;       // workshops 1 ... openUpTo of factory 1 are open (0: none)
    int viewedScene;    // factory index on screen
    // Rows are 8 units apart at 64 - 8 * row: with workshop 1 open the next id is 2, so the limit
    // is 64 - 16 = 48.
    float expectedMin;
};

class CameraLimitTest : public WorldTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(CameraLimitTest, LowerLimitFollowsTheNextUnlockRow) {
    const LimitCase& c = GetParam();
    StartWorld([&] {
        if (c.openUpTo > 0) Open(1, c.openUpTo);
    });
    Camera().currentScene = c.viewedScene;
    Camera().CheckCamYPos();
    EXPECT_FLOAT_EQ(Camera().m_minCamYPos, c.expectedMin) << c.what;
    EXPECT_FLOAT_EQ(Camera().m_maxCamYPos, 72.f) << "the world's upper limit shows the ship";
}

// The last two cases leave the 8-unit pattern. With ten open, the next id 11 would give row 1's
// 56, yet factory 1 scrolls down to -30. A locked factory gets 72, the same as the upper limit.
INSTANTIATE_TEST_SUITE_P(Rows, CameraLimitTest,
                         ::testing::Values(LimitCase{"new game: next unlock id 1", 0, 0, 56.f},
                                           LimitCase{"workshop 1 open: next id 2", 1, 0, 48.f},
                                           LimitCase{"workshops 1-9 open: next id 10", 9, 0, -16.f},
                                           LimitCase{"all ten open: next id 11", 10, 0, -30.f},
                                           LimitCase{"a locked factory on screen", 3, 1, 72.f}));

// As a TEST_F this runs once, outside the Rows instantiation, so GetParam must not be called here.
TEST_F(CameraLimitTest, BottomRowPositions) {
    StartWorld();
    // Rows repeat every ten ids: 11 gives 56 like 1, and 20 gives -16 like 10. Id 0 lands one step
    // above row 1.
    const std::pair<int, float> cases[] = {{1, 56.f}, {2, 48.f}, {10, -16.f}, {11, 56.f}, {20, -16.f}, {0, 64.f}};
    for (auto [id, y] : cases) EXPECT_FLOAT_EQ(Camera().GetBottomPosY(id), y) << "workshop " << id;
}

class CameraDragTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        StartWorld([] { Open(1, 10); });
        Camera().CheckCamYPos();
        cam = &Camera();
    }
    float Y() const { return cam->CameraLocalY(); }
    void SetY(float y) {
        cam->transform()->localPosition.y = y;
        // Keeps the remembered position level with the new height, so that placing the camera does
        // not count as a drag step.
        cam->_prevPosition = cam->transform()->position();
    }
    CameraMove* cam = nullptr;
};

TEST_F(CameraDragTest, DragMovesAboutAsFastAsTheFinger) {
    SetY(20.f);
    engine::Camera* view = cam->myCamera.get();
    ASSERT_NE(view, nullptr);
    // A finger moving 100 pixels up drags the world up with it: the camera goes down.
    const float before = Y();
    cam->OnTouchStart({375.f, 500.f, 0.f});
    cam->OnTouchMove({375.f, 600.f, 0.f});
    const float moved = before - Y();
    // The same 100 pixels measured at the factory plane.
    const engine::Vec3 a = view->ScreenToWorldPoint({375.f, 500.f, 44.f});
    const engine::Vec3 b = view->ScreenToWorldPoint({375.f, 600.f, 44.f});
    EXPECT_GT(moved, 0.f);
    EXPECT_NEAR(moved, b.y - a.y, 0.1f * (b.y - a.y));
}

TEST_F(CameraDragTest, DragStopsAtEitherLimit) {
    // Only 12 units remain from 60 up to 72, and later 5 from -25 down to -30, so both drags ask
    // for more than is left.
    SetY(60.f);
    cam->OnTouchStart({375.f, 600.f, 0.f});
    cam->OnTouchMove({375.f, 100.f, 0.f});  // finger down: the camera climbs
    cam->OnTouchMove({375.f, 0.f, 0.f});
    EXPECT_FLOAT_EQ(Y(), cam->m_maxCamYPos);
    SetY(-25.f);
    cam->OnTouchStart({375.f, 0.f, 0.f});
    cam->OnTouchMove({375.f, 1300.f, 0.f});
    EXPECT_FLOAT_EQ(Y(), -30.f);
}

TEST_F(CameraDragTest, ReleaseAfterATinyStepDoesNotCoast) {
    SetY(20.f);
    cam->OnTouchStart({375.f, 500.f, 0.f});
    cam->OnTouchMove({375.f, 501.f, 0.f});
    cam->OnTouchEnd({375.f, 501.f, 0.f});
    const float y = Y();
    // The two release tests sit on either side of 0.2: below it the next inertia step zeroes the
    // speed, above it the camera coasts.
    ASSERT_LT(std::fabs(cam->speed), 0.2f);
    cam->InertiaStep();
    EXPECT_EQ(cam->speed, 0.f);
    EXPECT_FLOAT_EQ(Y(), y - 0.f) << "the step that zeroes the speed moves by zero";
}

TEST_F(CameraDragTest, CoastsAfterReleaseAndDecays) {
    SetY(20.f);
    cam->OnTouchStart({375.f, 500.f, 0.f});
    cam->OnTouchMove({375.f, 540.f, 0.f});
    cam->OnTouchEnd({375.f, 540.f, 0.f});
    const float released = Y();
    ASSERT_GT(cam->speed, 0.2f) << "the last step moved the camera down";
    Frames(120);
    EXPECT_EQ(cam->speed, 0.f);
    EXPECT_LT(Y(), released) << "it kept going the way it was dragged";
}

TEST_F(CameraDragTest, CoastingIntoALimitHoldsThere) {
    SetY(-28.f);
    cam->speed = 3.f;  // heading down fast
    std::vector<float> ys;
    // The cap of 80 steps makes a speed that never reaches zero fail below instead of looping
    // forever.
    for (int i = 0; i < 80 && cam->speed != 0.f; ++i) {
        cam->InertiaStep();
        ys.push_back(Y());
    }
    EXPECT_EQ(cam->speed, 0.f);
    for (float y : ys) EXPECT_FLOAT_EQ(y, -30.f);
}

TEST_F(CameraDragTest, AFlickAfterAJumpCoastsFromItsOwnStep) {
    cam->MoveWorkShop(1);  // a tween moves the camera outside the drag logic
    Frames(10);
    cam->OnTouchStart({375.f, 500.f, 0.f});
    cam->OnTouchMove({375.f, 520.f, 0.f});
    // The tween ended on row 1 at 56, so this difference is the single drag step, taken before the
    // release.
    const float step = 56.f - Y();
    cam->OnTouchEnd({375.f, 520.f, 0.f});
    EXPECT_NEAR(cam->speed, step, 1e-3f) << "the speed is the last step, not the distance from an old position";
}

TEST_F(CameraDragTest, ATouchStopsCoasting) {
    cam->speed = 2.f;
    cam->OnTouchStart({375.f, 500.f, 0.f});
    EXPECT_EQ(cam->speed, 0.f);
}

TEST_F(CameraDragTest, MoveWorkShopTweensToTheRow) {
    SetY(-20.f);
    cam->speed = 2.f;
    cam->MoveWorkShop(3);
    EXPECT_EQ(cam->speed, 0.f);
    Frames(10);
    // Row 3 is at 64 - 24 = 40.
    EXPECT_FLOAT_EQ(Y(), 40.f);
}

TEST_F(WorldTest, SlidesToTheNextFactoryAndBack) {
    StartWorld();
    CameraMove& cam = Camera();
    ASSERT_NE(cam.moveSceneTransform.get(), nullptr);
    cam.transform()->localPosition.y = 30.f;
    EventManager::Instance().EmitEvent(EventEnum::NextScene);
    // Scenes count from 0 and factory ids from 1, so scene 1 shows factory 2. The index changes
    // during the event, before a frame runs.
    EXPECT_EQ(cam.currentScene, 1);
    EXPECT_EQ(cam.lastScene, 0);
    Seconds(0.6);  // 30 units at 60 per second
    EXPECT_FLOAT_EQ(cam.moveSceneTransform->position().x, 30.f);
    EXPECT_FLOAT_EQ(cam.CameraLocalY(), cam.initLocalPos.y) << "every switch returns to the start height";
    EXPECT_EQ(Mgr().chooseFactoryInfo->FactoryID(), 1) << "factory 2 is locked: the chosen one stays";
    EXPECT_FLOAT_EQ(cam.m_minCamYPos, cam.m_maxCamYPos) << "no scrolling on a locked factory";
    EventManager::Instance().EmitEvent(EventEnum::LastScene);
    Seconds(0.6);
    EXPECT_EQ(cam.currentScene, 0);
    EXPECT_FLOAT_EQ(cam.moveSceneTransform->position().x, 0.f);
}

TEST_F(WorldTest, UnlockingTheFactoryOnScreenChoosesIt) {
    StartWorld();
    CameraMove& cam = Camera();
    EventManager::Instance().EmitEvent(EventEnum::NextScene);
    Seconds(0.6);
    Mgr().GetFactoryInfo(3)->UnlockFactoryNoTime();  // not on screen: only the limit
    EXPECT_EQ(Mgr().chooseFactoryInfo->FactoryID(), 1);
    Mgr().GetFactoryInfo(2)->UnlockFactoryNoTime();
    EXPECT_EQ(Mgr().chooseFactoryInfo->FactoryID(), 2);
    // 56 is the height of the first row, which ids 1 and 11 share.
    EXPECT_FLOAT_EQ(cam.m_minCamYPos, 56.f);
}

}  // namespace
