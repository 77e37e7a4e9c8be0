/*
 * Runs a particle effect on the CPU, with the live particles packed at the front of one buffer.
 * Play() or Burst() prepares the buffer and the random state, marks the effect playing and emits.
 * Update() then passes the frame time to Simulate(), which ages and moves the particles before
 * adding new ones, and puts the effect to sleep once nothing is left to show or emit. Prepare()
 * must run before Emit(): an unsized buffer has no room, and a zero random state yields nothing
 * but zeros.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/TemplateLoader.h"
#include "engine/Time.h"
#include "engine/input/Input.h"

namespace engine {

void ParticleSystem::Prepare() {
    // The buffer only grows here, never while stepping.
    auto capacity = static_cast<size_t>(std::max(maxParticles, 0));
    if (st_->buffer.size() < capacity) st_->buffer.resize(capacity);
    // Zero means not seeded yet, so later calls continue the sequence instead of restarting it.
    if (st_->rng == 0) {
        // Without a seed the object's name is hashed, so equally named objects draw the same
        // sequence.
        uint32_t h = randomSeed != 0 ? static_cast<uint32_t>(randomSeed) : 2166136261u;
        if (randomSeed == 0 && gameObject())
            for (char ch : gameObject()->name) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
        // Xorshift never leaves zero, so a hash of zero is replaced.
        st_->rng = h ? h : 1u;
    }
}

void ParticleSystem::Play() {
    // Cancels a Stop() made before the first enabling.
    st_->stopBeforeEnable = false;
    Prepare();
    if (st_->playing && st_->emitting) return;
    st_->playing = true;
    st_->emitting = true;
    Wake();
    st_->cycleTime = 0.f;
    st_->emitDebt = 0.f;
    // The first cycle's burst; Simulate() emits one only when a cycle wraps round.
    Emit(burstCount);
}

// Particles beyond the capacity are dropped: with maxParticles 64 and 50 alive, Burst(36) adds 14.
void ParticleSystem::Burst(int n) {
    if (n <= 0) return;
    Prepare();
    // Alive until these particles are gone; a running emission goes on as it was.
    st_->playing = true;
    Wake();
    Emit(n);
}

void ParticleSystem::Stop() {
    if (!st_->everEnabled) st_->stopBeforeEnable = true;
    // Update() still steps while the count is above zero, so the particles left can finish.
    st_->playing = false;
    st_->emitting = false;
}

// Dropping the count is enough, as Emit() overwrites the slots; a running emission goes on.
void ParticleSystem::Clear() { st_->count = 0; }

// One xorshift step; its top 24 bits fit a float exactly and give a value from 0 up to, but not
// including, 1.
float ParticleSystem::Random01() {
    st_->rng ^= st_->rng << 13;
    st_->rng ^= st_->rng >> 17;
    st_->rng ^= st_->rng << 5;
    return static_cast<float>(st_->rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int n) {
    const Transform* t = transform();
    Vec3 origin = t ? t->position() : Vec3{};
    Quat rot = t ? t->rotation() : Quat{};
    // With variation 0.2 a value of 5 lands between 4 and 6. Above 1 the result can turn negative,
    // hence the floors on lifetime and size.
    auto vary = [this](float v) { return v * (1.f + variation * (Random01() * 2.f - 1.f)); };
    float cosSpread = std::cos(std::clamp(spreadAngle, 0.f, 180.f) * kDeg2Rad);
    // The buffer may be larger than a maxParticles lowered since, or smaller than a raised one
    // until Prepare() runs again.
    int capacity = std::min(maxParticles, static_cast<int>(st_->buffer.size()));
    for (int i = 0; i < n && st_->count < capacity; ++i) {
        // Uniform direction inside the cone around +y.
        float cz = 1.f - Random01() * (1.f - cosSpread);
        float sz = std::sqrt(std::max(0.f, 1.f - cz * cz));
        float phi = Random01() * 2.f * kPi;
        Vec3 dir{sz * std::cos(phi), cz, sz * std::sin(phi)};
        // The square root spreads the points evenly over the disc; a plain random radius would
        // crowd the centre.
        float r = shapeRadius * std::sqrt(Random01());
        float a = Random01() * 2.f * kPi;
        Vec3 offset{r * std::cos(a), 0.f, r * std::sin(a)};
        Particle& p = st_->buffer[static_cast<size_t>(st_->count++)];
        p.position = origin + rot * offset;
        p.velocity = rot * dir * vary(startSpeed);
        p.age = 0.f;
        // ColorOf() and SizeOf() divide by the lifetime, so it must stay above zero.
        p.lifetime = std::max(1e-3f, vary(startLifetime));
        p.size = std::max(0.f, vary(startSize));
    }
}

void ParticleSystem::Simulate(float dt) {
    float step = dt * simulationSpeed;
    if (step <= 0.f) return;
    Vec3 gravity{0.f, -9.81f * gravityModifier, 0.f};
    for (int i = 0; i < st_->count;) {
        Particle& p = st_->buffer[static_cast<size_t>(i)];
        p.age += step;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and i stays put so that the moved one is
            // stepped too. Particle order is not kept.
            p = st_->buffer[static_cast<size_t>(--st_->count)];
            continue;
        }
        p.velocity += gravity * step;
        p.position += p.velocity * step;
        ++i;
    }
    if (!st_->playing) return;
    // A looping effect is decoration: while the player leaves the game
    // untouched it emits nothing (the particles out live their lives), and
    // it takes up again at the next input.
    if (st_->emitting && looping && Input::restingQuiet()) return;
    if (st_->emitting) {
        // A cycle of no length would give slices of zero, and a looping walk would never end.
        float cycle = std::max(duration, 1e-3f);
        float remaining = step;
        // Walk the cycles this step covers, so that a long step still emits
        // the bursts of every cycle it crosses.
        while (remaining > 0.f && st_->emitting) {
            // With a cycle of 1, cycleTime 0.9 and a step of 0.3, a slice of 0.1 closes the cycle
            // and emits its burst, then 0.2 goes to the next one.
            float slice = std::min(remaining, cycle - st_->cycleTime);
            // Fractions carry over: at 7 per second and slices of 0.1 the debt reaches 0.7, then
            // 1.4, which emits one and keeps 0.4.
            st_->emitDebt += emissionRate * slice;
            int n = static_cast<int>(st_->emitDebt);
            st_->emitDebt -= static_cast<float>(n);
            Emit(n);
            st_->cycleTime += slice;
            remaining -= slice;
            if (st_->cycleTime >= cycle) {
                if (looping) {
                    st_->cycleTime = 0.f;
                    Emit(burstCount);
                } else {
                    st_->emitting = false;
                }
            }
        }
    }
    // A one-shot stays playing until its last particle is gone.
    if (!st_->emitting && st_->count == 0) st_->playing = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = Clamp01(p.age / p.lifetime);
    return {Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t), Lerp(startColor.b, endColor.b, t),
            Lerp(startColor.a, endColor.a, t)};
}

// The factor runs from 1 to endSizeFactor: size 0.9 with a factor of 2.2 ends at 1.98.
float ParticleSystem::SizeOf(const Particle& p) const {
    float t = Clamp01(p.age / p.lifetime);
    return p.size * Lerp(1.f, endSizeFactor, t);
}

void ParticleSystem::OnEnable() {
    st_->everEnabled = true;
    if (playOnAwake && !st_->stopBeforeEnable) Play();
    // Used up once; the next enabling plays again if playOnAwake is set.
    st_->stopBeforeEnable = false;
}

void ParticleSystem::Update() {
    if (st_->playing || st_->count > 0) Simulate(Time::deltaTime);
    if (st_->count > 0) return;
    // Nothing to show and nothing to emit: asleep until Play() or Burst(),
    // or, for a looping effect holding still, until the player is back.
    if (!st_->playing) {
        Sleep();
    } else if (st_->emitting && looping && Input::restingQuiet()) {
        Sleep();
        // The effect is still marked as emitting, so once awake it resumes its cycle without a
        // Play().
        Input::WakeOnActivity(*this);
    }
}

// Leaves simulationSpeed, layer and randomSeed alone. The one-shot looks have no emission rate, so
// their particles all come from the burst.
bool ParticleSystem::ApplyPreset(const std::string& name) {
    const Color gold{1.f, 0.84f, 0.3f, 1.f}, amber{1.f, 0.55f, 0.12f, 0.f};
    if (name == "levelUp") {
        playOnAwake = false, looping = false, duration = 0.5f, emissionRate = 0.f, burstCount = 36;
        maxParticles = 64, startLifetime = 0.9f, startSpeed = 6.5f, startSize = 1.1f, variation = 0.35f;
        endSizeFactor = 0.25f, startColor = gold, endColor = amber, gravityModifier = 0.7f, spreadAngle = 35.f;
        shapeRadius = 0.9f, style = 1;
    } else if (name == "landing") {
        playOnAwake = false, looping = false, duration = 0.4f, emissionRate = 0.f, burstCount = 16;
        maxParticles = 40, startLifetime = 0.6f, startSpeed = 3.f, startSize = 0.9f, variation = 0.4f;
        endSizeFactor = 2.2f, startColor = {1.f, 0.96f, 0.86f, 0.75f}, endColor = {1.f, 0.9f, 0.7f, 0.f};
        gravityModifier = 0.15f, spreadAngle = 80.f, shapeRadius = 0.5f, style = 0;
    } else if (name == "unlock") {
        playOnAwake = false, looping = false, duration = 0.6f, emissionRate = 0.f, burstCount = 70;
        maxParticles = 100, startLifetime = 1.2f, startSpeed = 9.f, startSize = 1.2f, variation = 0.4f;
        endSizeFactor = 0.2f, startColor = {1.f, 0.95f, 0.7f, 1.f}, endColor = {1.f, 0.7f, 0.2f, 0.f};
        gravityModifier = 1.f, spreadAngle = 55.f, shapeRadius = 1.2f, style = 1;
    } else if (name == "sparkle") {
        // At 7 a second living about 0.9 s, some 6 are alive at once, well under the 24 slots.
        playOnAwake = true, looping = true, duration = 1.f, emissionRate = 7.f, burstCount = 0;
        maxParticles = 24, startLifetime = 0.9f, startSpeed = 0.5f, startSize = 0.6f, variation = 0.4f;
        endSizeFactor = 0.1f, startColor = {1.f, 1.f, 0.9f, 1.f}, endColor = {0.6f, 0.9f, 1.f, 0.f};
        gravityModifier = 0.f, spreadAngle = 180.f, shapeRadius = 0.8f, style = 1;
    } else if (name == "smoke") {
        playOnAwake = true, looping = true, duration = 1.f, emissionRate = 5.f, burstCount = 0;
        maxParticles = 24, startLifetime = 2.6f, startSpeed = 1.3f, startSize = 0.6f, variation = 0.3f;
        endSizeFactor = 3.f, startColor = {0.92f, 0.92f, 0.95f, 0.55f}, endColor = {0.8f, 0.82f, 0.88f, 0.f};
        // Negative gravity pulls upwards, so the plume gains speed as it rises.
        gravityModifier = -0.03f, spreadAngle = 12.f, shapeRadius = 0.15f, style = 0;
    } else {
        return false;
    }
    return true;
}

// Written out by hand, so a new branch in ApplyPreset() needs its name added here.
const char* ParticleSystem::PresetNames() { return "levelUp, landing, unlock, sparkle or smoke"; }

void ParticleSystem::Fields(FieldVisitor& v) {
    // First, so that the fields after it adjust the preset.
    std::string preset;
    v("preset", preset);
    // A mistyped name raises an error that lists the valid ones instead of quietly keeping the
    // default look.
    if (!preset.empty() && !ApplyPreset(preset))
        throw TemplateError("ParticleSystem, field 'preset': expected " + std::string(PresetNames()) + ", got '" +
                            preset + "'");
    v("playOnAwake", playOnAwake);
    v("looping", looping);
    v("duration", duration);
    v("emissionRate", emissionRate);
    v("burstCount", burstCount);
    v("maxParticles", maxParticles);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("variation", variation);
    v("endSizeFactor", endSizeFactor);
    v("startColor", startColor);
    v("endColor", endColor);
    v("gravityModifier", gravityModifier);
    v("spreadAngle", spreadAngle);
    v("shapeRadius", shapeRadius);
    v("simulationSpeed", simulationSpeed);
    v("layer", layer);
    v("randomSeed", randomSeed);
    v("style", style);
}

}  // namespace engine
