// The preview stage sleeps while nothing it shows can change and turns its
// camera on and off in the frame the lock popup opens or closes.
#include <gtest/gtest.h>

#include "SideScreenFixture.h"
#include "core/EventManager.h"
#include "engine/render/Camera.h"
#include "screens/UILock.h"
#include "world/UICamera.h"

namespace side_screens {
namespace {

class UIStageSleepTest : public SideScreenFixture {};

TEST_F(UIStageSleepTest, TheStageSleepsAndItsCameraFollowsTheLockPopupInItsFrame) {
    Start();
    UICamera* stage = scene.CreateObject("UICameraStage")->AddComponent<UICamera>();
    auto* camera = scene.CreateObject("StageCamera")->AddComponent<engine::Camera>();
    camera->SetEnabled(false);
    stage->stageCamera = camera;
    Run(0.1f);
    EXPECT_TRUE(stage->asleep()) << "no model on the stage";

    EventManager::Instance().EmitEvent<int>(EventEnum::WorkShopUnlock, 3);
    ASSERT_TRUE(stage->childNode);
    Run(0.1f);
    EXPECT_FALSE(camera->enabled()) << "a model, but no popup";
    EXPECT_TRUE(stage->asleep());

    UI::Instance().ShowForm<UILock>();
    EXPECT_FALSE(stage->asleep()) << "a form showing wakes it";
    scene.Frame(kStep);
    EXPECT_TRUE(camera->enabled()) << "the frame after the popup opened";
    Run(0.1f);
    EXPECT_TRUE(stage->asleep());

    UI::Instance().CloseFormByPath(UILock::getPath());
    scene.Frame(kStep);
    EXPECT_FALSE(camera->enabled()) << "the frame after the popup closed";
    Run(0.4f);
    EXPECT_FALSE(stage->childNode) << "closing took the model away";
    EXPECT_FALSE(camera->enabled());
}

}  // namespace
}  // namespace side_screens
