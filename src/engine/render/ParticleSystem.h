#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

// A small CPU particle effect: sparks, puffs, bursts. Particles live in
// world space, are emitted from the object's position (within shapeRadius)
// into a cone around its up (+y) axis and are stepped every frame in scaled
// game time times simulationSpeed. The particle buffer has a fixed capacity
// (maxParticles) taken when the effect first plays; stepping never allocates.
//
// Templates can start from a ready-made look with "preset" (applied before
// the template's other fields, which then adjust it):
//   "levelUp"  a one-shot fountain of gold sparkles (a workshop levels up)
//   "landing"  a one-shot puff of dust with a few gold glints (something lands)
//   "unlock"   a bigger one-shot burst of gold and white sparkles
//   "sparkle"  a gentle looping twinkle (something worth a look)
//   "smoke"    a slow looping plume that spreads and fades (chimneys)
// One-shot presets do not play on their own: call Play() (or Burst(n)) when
// the moment comes. "style" picks the particle's picture: 0 a soft round
// dot, 1 a four-pointed sparkle.
class ParticleSystem : public Component {
    GW_COMPONENT(ParticleSystem)
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0.f;
        float lifetime = 1.f;
        float size = 1.f;
    };

    bool playOnAwake = true;
    bool looping = true;
    float duration = 1.f;      // seconds of one emission cycle
    float emissionRate = 10.f;  // particles per second while emitting
    int burstCount = 0;         // particles emitted at the start of every cycle
    int maxParticles = 100;
    float startLifetime = 1.f;
    float startSpeed = 5.f;
    float startSize = 0.5f;
    // Each start value varies by up to this fraction of itself.
    float variation = 0.2f;
    float endSizeFactor = 1.f;  // size at death relative to the start size
    Color startColor{1.f, 1.f, 1.f, 1.f};
    Color endColor{1.f, 1.f, 1.f, 0.f};
    float gravityModifier = 0.f;  // times 9.81 units/s^2 downwards
    float spreadAngle = 25.f;     // half-angle of the emission cone, degrees (180: all round)
    float shapeRadius = 0.f;
    float simulationSpeed = 1.f;
    int layer = 0;
    int randomSeed = 0;  // 0: derived from the object's name
    int style = 0;       // 0 soft dot, 1 sparkle

    // Sets every look field to a named preset (see above); false for an
    // unknown name, leaving the fields as they were.
    bool ApplyPreset(const std::string& name);
    static const char* PresetNames();
    // Emits `n` particles now, at once (on top of any running emission),
    // playing the effect if it was not.
    void Burst(int n);

    // An effect with playOnAwake starts each time it is enabled, except that
    // a Stop before its very first enabling (an owner that keeps its effects
    // for later, in its creation step) keeps it stopped.
    void Play();
    // Stops emitting; the particles already out live their lives.
    void Stop();
    // Removes every particle at once.
    void Clear();
    bool isPlaying() const { return st_->playing; }
    bool isEmitting() const { return st_->playing && st_->emitting; }
    // Playing or still showing particles.
    bool IsAlive() const { return st_->playing || st_->count > 0; }
    int particleCount() const { return st_->count; }
    const Particle* particles() const { return st_->buffer.data(); }
    // How a live particle looks now.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // Advances the effect by `dt` seconds of game time (simulationSpeed applies).
    void Simulate(float dt);

    void OnEnable() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

private:
    void Prepare();
    void Emit(int n);
    float Random01();

    // Run-time state; a copy of the object starts without particles.
    struct State {
        std::vector<Particle> buffer;
        int count = 0;
        bool playing = false;
        bool emitting = false;
        bool everEnabled = false;
        bool stopBeforeEnable = false;
        float cycleTime = 0.f;
        float emitDebt = 0.f;
        uint32_t rng = 0;
    };
    Transient<State> st_;
};

}  // namespace engine
