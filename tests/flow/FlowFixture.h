/*
 * Gives the flow tests a game they can step frame by frame without a window, sound or stored
 * files. SetUp clears the shared engine state, installs the fixture's own services and makes the
 * scene last; TearDown undoes this with the scene first, so one test leaves nothing for the next.
 * A derived fixture calls the base SetUp before adding objects of its own.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BaseMonBehaviour.h"
#include "core/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ads/AdService.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "core/FormGate.h"

// A headless game: a real scene at the fixed step, an in-memory store, the
// fixture tables, the scripted ad service, a silent audio device, a log
// capture and the toasts the game asked for.
class FlowTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        SingletonRegistry::ResetAll();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Input::SetDeviceType(engine::DeviceType::Desktop);
        engine::Resources::SetRoot(GW_FIXTURES_DIR);
        engine::PrefStore::Use(&store);
        engine::AdService::Use(&ads);
        engine::AudioDevice::Use(&audio);
        // Records form requests instead of opening anything. The first argument is taken as the
        // message if it holds a std::string; the pointer form of any_cast gives null for another
        // type instead of throwing, so a form opened with, say, an int is recorded by its path.
        FormGate::SetOpener([this](const std::string& path, const FormArgs& args) {
            std::string text = path;
            if (!args.empty())
                if (const auto* s = std::any_cast<std::string>(&args[0])) text = *s;
            messages.push_back(text);
        });
        BaseMonBehaviour::gamePaused = false;
        scene = std::make_unique<engine::Scene>();
    }

    void TearDown() override {
        // The scene goes while the services are still installed, so that components being
        // destroyed can still reach them. The services are then unset because they are members of
        // this fixture and die with it.
        scene.reset();
        FormGate::SetOpener(nullptr);
        BaseMonBehaviour::gamePaused = false;
        engine::AudioDevice::Use(nullptr);
        engine::AdService::Use(nullptr);
        engine::PrefStore::Use(nullptr);
        engine::Input::Reset();
        engine::Input::SetDeviceType(engine::DeviceType::Desktop);
        SingletonRegistry::ResetAll();
        engine::Time::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(kStep);
    }
    // Adding 0.5 rounds to the nearest frame: 0.1 s is about 6 steps, and a quotient just under 6
    // would otherwise be cut to 5.
    void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }

    // A screen-space canvas and an event system, so that pointers can be over the interface.
    engine::GameObject* MakeCanvas(const std::string& name = "Canvas") {
        // A second canvas shares the event system that is already current.
        if (!engine::EventSystem::current())
            scene->CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject* root = scene->CreateObject(name, nullptr, true);
        root->AddComponent<engine::Canvas>();
        return root;
    }
    // A UI element centred `pos` from the canvas centre (screen centre 375, 667).
    engine::GameObject* MakeElement(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                                    engine::Vec2 size, bool button) {
        engine::GameObject* g = scene->CreateObject(name, parent, true);
        // The cast is unchecked and relies on the object having been created with true as the
        // third argument.
        auto* rt = static_cast<engine::RectTransform*>(g->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        g->AddComponent<engine::Image>();
        if (button) g->AddComponent<engine::Button>();
        return g;
    }

    engine::PrefStore store;
    engine::ScriptedAdService ads;
    engine::NullAudioDevice audio;
    engine::LogCapture log;
    std::vector<std::string> messages;
    // Declared after the services, so it is also destroyed before them.
    std::unique_ptr<engine::Scene> scene;
};
