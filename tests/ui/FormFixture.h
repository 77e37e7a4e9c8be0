/*
 * Base for tests that load real form templates from disk. SetUp points the engine's resource root
 * at a new temporary folder holding only the real UIRoot template, and TearDown puts back the old
 * root and the global settings. In between, a test describes a form with Form(), stores it with
 * Write(), shows it through ui() and moves time on with Run(). Templates must be written before
 * the form is first shown.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/BaseMonBehaviour.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/TemplateLoader.h"
#include "engine/Time.h"
#include "core/FormGate.h"
#include "ui/UI.h"

// A scene with the real form-manager root and a private assets folder where a
// test writes the form templates it needs.
class FormFixture : public ::testing::Test {
protected:
    using json = nlohmann::json;
    static constexpr float kStep = 1.f / 60.f;

    void SetUp() override {
        oldRoot_ = engine::Resources::Root();
        // Process id plus counter keeps test processes running side by side, and tests within one
        // process, out of each other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("gw_forms_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "UI");
        std::filesystem::copy_file(std::filesystem::path(GW_SOURCE_DIR) / "assets/UI/UIRoot.json",
                                   dir_ / "UI/UIRoot.json");
        engine::Resources::SetRoot(dir_);
        // Tests reuse template paths with different contents, so a template cached by an earlier
        // test would be wrong here.
        engine::TemplateLoader::ClearCache();
        engine::Time::Reset();
        BaseMonBehaviour::gamePaused = false;
        engine::Log::SetEcho(false);
    }

    void TearDown() override {
        engine::Time::timeScale = 1.f;
        // The scene is emptied while the test's own root and folder still exist; both go away
        // afterwards.
        scene.Clear();
        engine::TemplateLoader::ClearCache();
        engine::Resources::SetRoot(oldRoot_);
        std::filesystem::remove_all(dir_);
        FormGate::SetOpener(nullptr);
        engine::Log::SetEcho(true);
    }

    void Write(const std::string& path, const json& doc) {
        // The stream is a temporary, so the file is flushed and closed at the end of the statement
        // and can be loaded right away. Only the UI subfolder exists.
        std::ofstream(dir_ / (path + ".json")) << doc.dump(2);
    }
    // Writes the text unchanged, so it can also store a template that is not valid JSON.
    void WriteRaw(const std::string& path, const std::string& text) { std::ofstream(dir_ / (path + ".json")) << text; }

    // A form of `size` at `pos`, with a close button "btnClose" wired to the
    // form's close list; `fields` go onto the form component.
    static json Form(const std::string& type, json fields, engine::Vec2 size = {400, 300},
                     engine::Vec2 pos = {30, 40}) {
        json form = {{"type", type}, {"addCloseBtnListenerList", json::array({"btnClose"})}};
        // Applied after the defaults, so a field with the same key, such as
        // addCloseBtnListenerList, replaces the default.
        for (auto it = fields.begin(); it != fields.end(); ++it) form[it.key()] = it.value();
        return {{"name", type},
                {"rect", {{"size", {size.x, size.y}}, {"pos", {pos.x, pos.y}}}},
                {"components", json::array({form})},
                {"children", json::array({{{"name", "btnClose"},
                                           {"rect", {{"size", {60, 60}}}},
                                           {"components", json::array({{{"type", "Button"}}})}}})}};
    }

    void Run(float seconds) {
        // Rounds to the nearest whole frame: 0.1 s gives 6. Without the 0.5, a quotient just below
        // 6 would be cut to 5.
        int frames = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < frames; ++i) scene.Frame(kStep);
    }

    UI& ui() { return UI::Instance(); }

    engine::Scene scene;

private:
    std::filesystem::path oldRoot_;
    std::filesystem::path dir_;
    static inline int counter_ = 0;
};
