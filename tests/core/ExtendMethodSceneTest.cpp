/*
 * Covers the scene helpers that move transforms, look up descendants by path and swap pictures.
 * The tests build small object trees in the fixture's scene and check both the resulting state and
 * the error lines logged on a miss. Resources are read from the fixture directory during a test,
 * and the previous root is put back afterwards.
 */
#include <gtest/gtest.h>

#include "core/ConfigManager.h"
#include "core/ExtendMethod.h"
#include "core/Singleton.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

class ExtendMethodSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SingletonRegistry::ResetAll();
        // Saved before the root is replaced, because TearDown restores from it.
        oldRoot = engine::Resources::Root();
        engine::Resources::SetRoot(GW_FIXTURES_DIR);
    }
    void TearDown() override {
        engine::Resources::SetRoot(oldRoot);
        SingletonRegistry::ResetAll();
    }
    std::filesystem::path oldRoot;
    engine::Scene scene;
};

TEST_F(ExtendMethodSceneTest, SettingOneWorldCoordinateKeepsTheOthers) {
    auto* parent = scene.CreateObject("p");
    parent->transform()->localPosition = {10, 20, 30};
    auto* t = scene.CreateObject("c", parent)->transform();
    t->localPosition = {1, 2, 3};
    // World y 5 under a parent at y 20 needs local y 5 - 20 = -15. World x stays 10 + 1 = 11 and z
    // stays 30 + 3 = 33.
    ExtendMethod::SetPositionY(t, 5);
    EXPECT_EQ(t->position(), (engine::Vec3{11, 5, 33}));
    ExtendMethod::SetLocalPositionX(t, -1);
    EXPECT_EQ(t->localPosition, (engine::Vec3{-1, -15, 3}));
}

TEST_F(ExtendMethodSceneTest, MissingDescendantIsNoneWithOneErrorLine) {
    auto* root = scene.CreateObject("panel");
    scene.CreateObject("btnClose", scene.CreateObject("top", root));
    EXPECT_NE(ExtendMethod::GetWndTransform(root->transform(), "top/btnClose"), nullptr);
    engine::LogCapture log;
    EXPECT_EQ(ExtendMethod::GetWndTransform(root->transform(), "top/nothing"), nullptr);
    EXPECT_EQ(ExtendMethod::GetWndComponent<engine::Image>(root->transform(), "gone"), nullptr);
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[0], "GetWndTransform node find path:top/nothing transformName:panel");
}

TEST_F(ExtendMethodSceneTest, SetImageUsesTheSpriteTableAndKeepsThePictureOnAMiss) {
    engine::SpriteLibrary::Register("icon_gold", {48, 40});
    // The third argument has to give the object a RectTransform, since the static_cast below does
    // not check the type.
    auto* image = scene.CreateObject("img", nullptr, true)->AddComponent<engine::Image>();
    image->sprite = "old";
    ExtendMethod::SetImage(image, "Gold", true);
    EXPECT_EQ(image->sprite, "icon_gold");
    EXPECT_EQ(static_cast<engine::RectTransform*>(image->transform())->sizeDelta, (engine::Vec2{48, 40}));
    engine::LogCapture log;
    // A miss must leave the earlier picture in place rather than blank it, and log the name once.
    ExtendMethod::SetImage(image, "NoSuchPicture", false);
    EXPECT_EQ(image->sprite, "icon_gold");
    EXPECT_EQ(log.Count("没有找到此值:NoSuchPicture"), 1);
}

}  // namespace
