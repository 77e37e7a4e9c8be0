/*
 * Drives particle effects through scene frames or direct simulation steps and checks how many
 * particles live, where they go and when an effect counts as playing, emitting or alive. The
 * fixture supplies a scene and effects with no random variation that wait for an explicit Play, so
 * counts can be worked out from rate, lifetime and elapsed time. Later tests cover start on
 * activation, presets loaded from templates, and the pause of looping effects while there is no
 * input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/TemplateLoader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// Time is static and some tests change its scale, so it is reset on both sides of every test. Most
// tests build an effect, set its fields, call Play and then advance with Frames or Simulate.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }

    // An effect that does not start by itself, configured by the test.
    ParticleSystem* Effect(const char* name = "Sparks", GameObject* parent = nullptr) {
        GameObject* g = scene.CreateObject(name, parent);
        // The object is inactive while the component is added, since activation would start an
        // effect whose playOnAwake is still at its default.
        g->SetActive(false);
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        // Without variation, speeds and lifetimes are exactly the configured ones, and the tests
        // can compare them with tight tolerances.
        ps->variation = 0.f;
        g->SetActive(true);
        return ps;
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) scene.Frame(dt);
    }
    Scene scene;
};

TEST_F(ParticleTest, BurstsAtPlayAndNeverExceedsItsCapacity) {
    ParticleSystem* ps = Effect();
    ps->burstCount = 30;
    ps->maxParticles = 20;
    ps->emissionRate = 100.f;
    ps->startLifetime = 10.f;
    ps->Play();
    // The burst of 30 is cut to the capacity of 20. The lifetime of 10 s frees no place during the
    // following second, so the emission of 100 per second must add nothing.
    EXPECT_EQ(ps->particleCount(), 20);
    const auto* buffer = ps->particles();
    Frames(60);
    EXPECT_EQ(ps->particleCount(), 20);
    EXPECT_EQ(ps->particles(), buffer) << "the particle buffer must not move once the effect plays";
}

TEST_F(ParticleTest, EmitsAtItsRateInScaledTimeTimesSimulationSpeed) {
    struct Case {
        float simulationSpeed;
        float timeScale;
        int frames;
        int expected;
    } cases[] = {
        {1.f, 1.f, 60, 10},  // 10 per second for one second
        {2.f, 1.f, 60, 20},
        {1.f, 0.5f, 60, 5},
        {1.f, 0.f, 60, 0},   // the game is paused: so are its effects
        {3.5f, 1.f, 30, 17},
    };
    // The expected count is 10 * speed * scale * frames / 60. The last row gives 10 * 3.5 * 0.5 =
    // 17.5, and the tolerance of 1 absorbs the fraction and rounding in the summed frame times.
    // Lifetimes of 100 s mean that no particle dies while counting.
    for (const auto& c : cases) {
        Time::timeScale = c.timeScale;
        ParticleSystem* ps = Effect();
        ps->emissionRate = 10.f;
        ps->startLifetime = 100.f;
        ps->duration = 100.f;
        ps->simulationSpeed = c.simulationSpeed;
        ps->Play();
        Frames(c.frames);
        EXPECT_NEAR(ps->particleCount(), c.expected, 1) << "speed " << c.simulationSpeed << " scale " << c.timeScale;
        GameObject::Destroy(ps->gameObject());
    }
}

TEST_F(ParticleTest, OneShotEffectEndsWhenItsLastParticleDies) {
    ParticleSystem* ps = Effect();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->emissionRate = 0.f;
    ps->burstCount = 8;
    ps->startLifetime = 1.f;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Frames(30);  // 0.5 s: the burst still flies
    EXPECT_EQ(ps->particleCount(), 8);
    EXPECT_FALSE(ps->isEmitting());
    // A one-shot past its duration no longer emits, yet it counts as playing until its last
    // particle is gone.
    EXPECT_TRUE(ps->isPlaying());
    // 62 frames in all are 1.03 s, just past the lifetime of 1 s.
    Frames(32);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, LoopingEffectBurstsEveryCycle) {
    ParticleSystem* ps = Effect();
    ps->duration = 0.25f;
    ps->emissionRate = 0.f;
    ps->burstCount = 3;
    ps->startLifetime = 5.f;
    ps->Play();
    ps->Simulate(1.0f);  // one long step crosses four cycle ends
    // The opening burst plus one at 0.25, 0.5, 0.75 and 1.0 s make 15. A step that handled only
    // one cycle end would give 6.
    EXPECT_EQ(ps->particleCount(), 3 + 4 * 3);
}

TEST_F(ParticleTest, StopLetsParticlesLiveOutAndClearRemovesThem) {
    ParticleSystem* ps = Effect();
    ps->emissionRate = 60.f;
    ps->startLifetime = 1.f;
    ps->Play();
    Frames(30);
    // About 30 particles, from 60 per second over half a second.
    int out = ps->particleCount();
    EXPECT_GT(out, 20);
    ps->Stop();
    // After an explicit Stop the effect is not playing even though particles remain; IsAlive is
    // what still reports them.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    // Another 0.67 s kills the particles that were older than a third of a second at the stop,
    // roughly a third of them.
    Frames(40);  // the first ones die, none are born
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), out);  // no new ones, old ones dying
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, ParticlesFallUnderGravityAndKeepTheirWorldPlace) {
    ParticleSystem* ps = Effect();
    ps->transform()->localPosition = {5, 10, 0};
    ps->startSpeed = 0.f;
    ps->gravityModifier = 1.f;
    ps->burstCount = 1;
    ps->emissionRate = 0.f;
    ps->startLifetime = 10.f;
    ps->Play();
    // Many small steps keep the integration error low. After 1 s the exact fall is 4.905; stepping
    // by 0.01 s can be off by about 0.05, which the tolerance of 0.06 allows.
    for (int i = 0; i < 100; ++i) ps->Simulate(0.01f);
    ps->transform()->localPosition = {-50, 0, 0};  // moving the emitter leaves what it emitted
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    EXPECT_NEAR(p.position.x, 5.f, 1e-5f);
    EXPECT_NEAR(p.position.y, 10.f - 0.5f * 9.81f, 0.06f);
}

TEST_F(ParticleTest, EmitsAlongTheEmittersUpAxisWithinItsCone) {
    ParticleSystem* ps = Effect();
    ps->transform()->localRotation = Quat::Euler(90, 0, 0);  // up turned to +z
    ps->burstCount = 200;
    ps->maxParticles = 200;
    ps->spreadAngle = 20.f;
    ps->Play();
    for (int i = 0; i < ps->particleCount(); ++i) {
        Vec3 dir = ps->particles()[i].velocity.Normalized();
        // The spread angle is measured from the axis to the edge of the cone, so a direction may
        // be up to 20 degrees off and its dot product no less than cos 20, about 0.94.
        EXPECT_GE(Vec3::Dot(dir, {0, 0, 1}), std::cos(20.f * kDeg2Rad) - 1e-4f);
    }
    // No time has passed since Play, so gravity has not yet changed the starting speed.
    EXPECT_NEAR(ps->particles()[0].velocity.Magnitude(), ps->startSpeed, 1e-4f);
}

TEST_F(ParticleTest, ColourAndSizeFollowTheParticlesAge) {
    ParticleSystem* ps = Effect();
    ps->startColor = {1, 0.5f, 0, 1};
    ps->endColor = {1, 0.5f, 0, 0};
    ps->startSize = 2.f;
    ps->endSizeFactor = 0.f;
    ps->startLifetime = 2.f;
    ps->burstCount = 1;
    ps->emissionRate = 0.f;
    ps->Play();
    // Half of the 2 s lifetime: alpha is midway from 1 to 0, and size midway from 2 to 2 * 0.
    ps->Simulate(1.f);
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 1e-4f);
    EXPECT_NEAR(ps->SizeOf(p), 1.f, 1e-4f);
}

// Keeps its effect for later, as the ship does with its effects.
class EffectOwner : public Component {
    GW_COMPONENT(EffectOwner)
public:
    void Awake() override {
        // Relies on the owner having a first child with a particle system on it.
        auto* ps = gameObject()->children().front()->GetComponent<ParticleSystem>();
        ps->Clear();
        ps->Stop();
    }
};

TEST_F(ParticleTest, PlayOnAwakeStartsWhenEnabledUnlessStoppedFirst) {
    GameObject* plain = scene.CreateObject("Plain");
    plain->SetActive(false);
    auto* auto1 = plain->AddComponent<ParticleSystem>();
    plain->SetActive(true);
    EXPECT_TRUE(auto1->isPlaying());

    // Built inactive, as a template copy is, then shown: the owner's creation step runs first.
    GameObject* ship = scene.CreateObject("Ship");
    ship->SetActive(false);
    GameObject* fx = scene.CreateObject("Fx", ship);
    auto* kept = fx->AddComponent<ParticleSystem>();
    ship->AddComponent<EffectOwner>();
    // Activation runs the owner's Awake before the child's effect would start, and the Stop in
    // there cancels that start. It does not block a later explicit Play.
    ship->SetActive(true);
    EXPECT_FALSE(kept->isPlaying());
    kept->Play();
    EXPECT_TRUE(kept->isPlaying());

    // Hidden and shown again, a play-on-awake effect restarts.
    plain->SetActive(false);
    // Unlike the Stop in the owner's Awake, this one comes after the effect has already run once,
    // and showing the object starts it again.
    auto1->Stop();
    plain->SetActive(true);
    EXPECT_TRUE(auto1->isPlaying());
}

TEST_F(ParticleTest, BurstEmitsAtOnceAndAOneShotEndsWithItsParticles) {
    ParticleSystem* ps = Effect();
    ps->looping = false;
    ps->emissionRate = 0.f;
    ps->burstCount = 0;
    ps->startLifetime = 0.5f;
    ps->maxParticles = 50;
    // Burst works without a Play before it.
    ps->Burst(12);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->IsAlive());
    ps->Burst(60);  // no more than the capacity
    EXPECT_EQ(ps->particleCount(), 50);
    // 40 frames are 0.67 s, longer than the 0.5 s lifetime.
    Frames(40);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    // A burst while a looping effect runs adds to it and leaves it running.
    ps->looping = true;
    ps->emissionRate = 10.f;
    ps->Play();
    ps->Burst(5);
    Frames(60);
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleTest, TemplatesStartFromAPresetAndAdjustIt) {
    auto effect = TemplateLoader::Build(nlohmann::json::parse(R"({
        "name": "LevelUp",
        "components": [{"type": "ParticleSystem", "preset": "levelUp", "burstCount": 50, "startColor": "#3DD6F5"}]})"),
                                        "World/Test");
    auto* ps = effect->GetComponent<ParticleSystem>();
    // The preset applied by hand gives the values to compare with, so the test need not repeat the
    // preset's numbers.
    ParticleSystem reference;
    ASSERT_TRUE(reference.ApplyPreset("levelUp"));
    EXPECT_FALSE(ps->playOnAwake) << "a one-shot waits for its moment";
    EXPECT_FALSE(ps->looping);
    EXPECT_EQ(ps->burstCount, 50) << "the template's own field wins";
    EXPECT_NEAR(ps->startColor.b, 0xF5 / 255.f, 1e-3f);
    EXPECT_FLOAT_EQ(ps->startSpeed, reference.startSpeed) << "the rest is the preset's";
    EXPECT_EQ(ps->style, 1);

    for (const char* name : {"levelUp", "landing", "unlock", "sparkle", "smoke"}) {
        ParticleSystem p;
        EXPECT_TRUE(p.ApplyPreset(name)) << name;
        EXPECT_GT(p.maxParticles, 0) << name;
        // The cast drops fractions, so a preset without a burst needs a rate of at least one per
        // second to pass.
        EXPECT_GT(p.burstCount + static_cast<int>(p.emissionRate), 0) << name << " emits something";
    }
    try {
        TemplateLoader::Build(nlohmann::json::parse(R"({"components": [{"type": "ParticleSystem", "preset": "boom"}]})"),
                              "World/Bad");
        FAIL() << "an unknown preset must not load";
    } catch (const TemplateError& e) {
        EXPECT_NE(std::string(e.what()).find("boom"), std::string::npos) << e.what();
        // The message must also offer a valid name, not just repeat the wrong one.
        EXPECT_NE(std::string(e.what()).find("levelUp"), std::string::npos) << e.what();
    }
}

TEST_F(ParticleTest, ALoopingEffectStopsEmittingWhileThePlayerIsQuietAndTakesUpAgainAtTheNextTouch) {
    // Clears earlier input, so that the quiet time counts from here.
    Input::Reset();
    ParticleSystem* loop = Effect("Smoke");
    ASSERT_TRUE(loop->ApplyPreset("smoke"));
    ParticleSystem* once = Effect("Burst");
    once->looping = false;
    // Long enough to keep emitting through the whole test. At 5 per second and 1 s of life, about
    // five particles are alive at a time.
    once->duration = 100.f;
    once->emissionRate = 5.f;
    once->startLifetime = 1.f;
    loop->Play();
    once->Play();
    // 14 s without input is still short of the 15 s after which looping effects pause.
    Frames(60 * 14);
    EXPECT_GT(loop->particleCount(), 0);
    Frames(60 * 6);  // 20 s: quiet for 5 s, longer than a plume lives
    EXPECT_EQ(loop->particleCount(), 0) << "the plume died out";
    EXPECT_TRUE(loop->isPlaying()) << "still playing, ready to take up again";
    EXPECT_GT(once->particleCount(), 0) << "an effect that does not loop is no decoration";
    InputQueue::Push(PointerEvent::Finger(PointerEvent::Kind::Down, {1, 1}));
    Frames(30);
    EXPECT_GT(loop->particleCount(), 0);
    // Lifts the finger and runs a frame to take the event in, so no touch stays down for later
    // tests.
    InputQueue::Push(PointerEvent::Finger(PointerEvent::Kind::Up, {1, 1}));
    Frames(1);
    Input::Reset();
}

}  // namespace
