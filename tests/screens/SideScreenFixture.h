#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/BaseMonBehaviour.h"
#include "core/ConfigManager.h"
#include "core/FormGate.h"
#include "core/Singleton.h"
#include "economy/EconomyManagers.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/WorkShop.h"
#include "economy/PlayerManager.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/TemplateLoader.h"
#include "engine/Time.h"
#include "engine/ads/AdService.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/UIMessage.h"
#include "ui/UI.h"

namespace side_screens {

// The game's own tables and form templates over a fresh model: in-memory
// store, manual wall clock, scripted ads, a scene with the real form manager.
// Tables may be edited (EditTables) before Start().
class SideScreenFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.f / 60.f;

    void SetUp() override {
        SingletonRegistry::ResetAll();
        savedRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(std::filesystem::path(GW_SOURCE_DIR) / "assets");
        engine::TemplateLoader::ClearCache();
        engine::PrefStore::Use(&store_);
        engine::Clock::Use(&clock_);
        engine::AdService::Use(&ads_);
        engine::Log::SetEcho(getenv("GW_ECHO") != nullptr);
        engine::Time::Reset();
        engine::Random::Seed(424242);
        BaseMonBehaviour::gamePaused = false;
        ASSERT_TRUE(ConfigManager::Instance().LoadConfig()) << ConfigManager::Instance().LastError();
    }

    void TearDown() override {
        scene.Clear();
        FormGate::SetOpener(nullptr);
        SingletonRegistry::ResetAll();
        engine::TemplateLoader::ClearCache();
        engine::Time::Reset();
        engine::AdService::Use(nullptr);
        engine::Clock::Use(nullptr);
        engine::PrefStore::Use(nullptr);
        engine::Resources::SetRoot(savedRoot_);
        engine::Log::SetEcho(true);
    }

    // The model managers in start-up order and the form manager.
    void Start() {
        EconomyManagers::InitAll();
        UI::Instance();
    }

    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < frames; ++i) scene.Frame(kStep);
    }

    // The object at `path` below `root` (a form's object), failing the test when absent.
    static engine::GameObject* At(engine::Component* root, const std::string& path) {
        engine::Transform* t = root->transform()->Find(path);
        EXPECT_NE(t, nullptr) << "no object " << path;
        return t ? t->gameObject() : nullptr;
    }
    static std::string TextAt(engine::Component* root, const std::string& path) {
        engine::GameObject* g = At(root, path);
        engine::Text* t = g ? g->GetComponent<engine::Text>() : nullptr;
        EXPECT_NE(t, nullptr) << path << " has no label";
        return t ? t->text() : std::string();
    }
    static bool Shown(engine::Component* root, const std::string& path) {
        engine::GameObject* g = At(root, path);
        return g && g->activeInHierarchy();
    }
    // A tap as the player makes it: only a visible, interactable button takes it.
    static bool Tap(engine::Component* root, const std::string& path) {
        engine::GameObject* g = At(root, path);
        engine::Button* b = g ? g->GetComponent<engine::Button>() : nullptr;
        EXPECT_NE(b, nullptr) << path << " has no button";
        return b && b->Click();
    }

    // The text of the toast when it is showing, else "".
    std::string Toast() {
        UIMessage* toast = UI::Instance().GetForm<UIMessage>(false);
        if (!toast || !UI::Instance().IsShowing(UIMessage::getPath()) || !toast->lb_message) return {};
        return toast->lb_message->text();
    }

    static PlayerManager& Player() { return PlayerManager::Instance(); }

    // Opens the first `count` workshops of factory 1 at once, so that the
    // factories produce.
    static void OpenWorkShops(int count) {
        FactoryInfo* factory = FactoryMgr::Instance().GetFactoryInfo(1);
        ASSERT_NE(factory, nullptr);
        for (int id = 1; id <= count; ++id)
            if (WorkShop* w = factory->GetWorkShop(id); w && !w->IsUnlock()) w->UnlockWorkShopNoTime();
        ASSERT_GT(FactoryMgr::Instance().GetAllWorkSpeed(), 0.0);
    }

    engine::Scene scene;
    engine::PrefStore store_;
    engine::ManualClock clock_;
    engine::ScriptedAdService ads_;

private:
    std::filesystem::path savedRoot_;
};

}  // namespace side_screens
