#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {

void ParticleSystem::Play() {
    st_->stopBeforeEnable = false;
    // The buffer only grows here, never while stepping.
    auto capacity = static_cast<size_t>(std::max(maxParticles, 0));
    if (st_->buffer.size() < capacity) st_->buffer.resize(capacity);
    if (st_->rng == 0) {
        uint32_t h = randomSeed != 0 ? static_cast<uint32_t>(randomSeed) : 2166136261u;
        if (randomSeed == 0 && gameObject())
            for (char ch : gameObject()->name) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
        st_->rng = h ? h : 1u;
    }
    if (st_->playing && st_->emitting) return;
    st_->playing = true;
    st_->emitting = true;
    st_->cycleTime = 0.f;
    st_->emitDebt = 0.f;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    if (!st_->everEnabled) st_->stopBeforeEnable = true;
    st_->playing = false;
    st_->emitting = false;
}

void ParticleSystem::Clear() { st_->count = 0; }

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
    auto vary = [this](float v) { return v * (1.f + variation * (Random01() * 2.f - 1.f)); };
    float cosSpread = std::cos(std::clamp(spreadAngle, 0.f, 180.f) * kDeg2Rad);
    int capacity = std::min(maxParticles, static_cast<int>(st_->buffer.size()));
    for (int i = 0; i < n && st_->count < capacity; ++i) {
        // Uniform direction inside the cone around +y.
        float cz = 1.f - Random01() * (1.f - cosSpread);
        float sz = std::sqrt(std::max(0.f, 1.f - cz * cz));
        float phi = Random01() * 2.f * kPi;
        Vec3 dir{sz * std::cos(phi), cz, sz * std::sin(phi)};
        float r = shapeRadius * std::sqrt(Random01());
        float a = Random01() * 2.f * kPi;
        Vec3 offset{r * std::cos(a), 0.f, r * std::sin(a)};
        Particle& p = st_->buffer[static_cast<size_t>(st_->count++)];
        p.position = origin + rot * offset;
        p.velocity = rot * dir * vary(startSpeed);
        p.age = 0.f;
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
            p = st_->buffer[static_cast<size_t>(--st_->count)];
            continue;
        }
        p.velocity += gravity * step;
        p.position += p.velocity * step;
        ++i;
    }
    if (!st_->playing) return;
    if (st_->emitting) {
        float cycle = std::max(duration, 1e-3f);
        float remaining = step;
        // Walk the cycles this step covers, so that a long step still emits
        // the bursts of every cycle it crosses.
        while (remaining > 0.f && st_->emitting) {
            float slice = std::min(remaining, cycle - st_->cycleTime);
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
    if (!st_->emitting && st_->count == 0) st_->playing = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = Clamp01(p.age / p.lifetime);
    return {Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t), Lerp(startColor.b, endColor.b, t),
            Lerp(startColor.a, endColor.a, t)};
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = Clamp01(p.age / p.lifetime);
    return p.size * Lerp(1.f, endSizeFactor, t);
}

void ParticleSystem::OnEnable() {
    st_->everEnabled = true;
    if (playOnAwake && !st_->stopBeforeEnable) Play();
    st_->stopBeforeEnable = false;
}

void ParticleSystem::Update() {
    if (st_->playing || st_->count > 0) Simulate(Time::deltaTime);
}

void ParticleSystem::Fields(FieldVisitor& v) {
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
}

}  // namespace engine
