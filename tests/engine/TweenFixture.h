#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSequence.h"

// A live scene with its tween manager and a clock that starts at zero.
class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() { engine::Time::Reset(); }
    ~TweenFixture() override { engine::Time::Reset(); }

    // Plays frames of `step` seconds until `seconds` have passed. Steps are
    // exact binary fractions, so frame times land exactly on the checked times.
    void Run(float seconds, float step = 1.f / 16) {
        const long frames = std::lround(seconds / step);
        for (long i = 0; i < frames; ++i) scene.Frame(step);
    }

    engine::GameObject* Make(const char* name, engine::Vec3 localPosition = {}, engine::GameObject* parent = nullptr) {
        engine::GameObject* g = scene.CreateObject(name, parent);
        g->transform()->localPosition = localPosition;
        return g;
    }

    // Callbacks write here what happened, with the game time they ran at.
    void Note(const std::string& what) { journal.push_back(what + "@" + std::to_string(engine::Time::time)); }

    engine::Scene scene;
    engine::TweenManager& tweens = engine::TweenManager::Install(scene);
    std::vector<std::string> journal;
};

inline std::string At(const char* what, float time) { return std::string(what) + "@" + std::to_string(time); }

inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Where the object's local x axis points in the world: shows a rotation as a vector.
inline engine::Vec3 RightOf(const engine::GameObject* g) { return g->transform()->rotation() * engine::Vec3{1, 0, 0}; }
