/*
 * Simulates particles on the CPU. Play seeds the generator, starts a cycle and emits the burst;
 * Update then ages and moves particles, removes expired ones and turns the emission rate into
 * whole particles through Emit and Spawn. Updates sleep while nothing is alive, so whatever starts
 * new work must wake them, as Play and Emit do.
 */
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/services/Random.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace Engine {

ORVANE_REGISTER_COMPONENT(ParticleSystem)

namespace {
// Cap on live particles per system whatever the content asks, so a typo cannot eat the frame.
constexpr int kParticleCap = 4096;

// Replaces NaN and infinity, so that a bad field value cannot spread into positions, sizes or the
// emission debt.
float Finite(float v, float fallback = 0.0f) { return std::isfinite(v) ? v : fallback; }
}  // namespace

void ParticleSystem::Fields(FieldVisitor& v) {
    v.Field("playOnAwake", &ParticleSystem::playOnAwake);
    v.Field("looping", &ParticleSystem::looping);
    v.Field("duration", &ParticleSystem::duration);
    v.Field("emissionRate", &ParticleSystem::emissionRate);
    v.Field("burstCount", &ParticleSystem::burstCount);
    v.Field("maxParticles", &ParticleSystem::maxParticles);
    v.Field("lifetime", &ParticleSystem::lifetime);
    v.Field("startSpeed", &ParticleSystem::startSpeed);
    v.Field("direction", &ParticleSystem::direction);
    v.Field("spreadAngle", &ParticleSystem::spreadAngle);
    v.Field("radius", &ParticleSystem::radius);
    v.Field("gravity", &ParticleSystem::gravity);
    v.Field("startSize", &ParticleSystem::startSize);
    v.Field("endSize", &ParticleSystem::endSize);
    v.Field("startColor", &ParticleSystem::startColor);
    v.Field("endColor", &ParticleSystem::endColor);
}

void ParticleSystem::OnValidate(LoadContext& ctx) {
    // The negated comparisons here also catch NaN, which a plain `lifetime <= 0` would let
    // through.
    if (!(lifetime > 0.0f)) ctx.Error("lifetime must be positive");
    if (!(duration > 0.0f)) ctx.Error("duration must be positive");
    if (!(emissionRate >= 0.0f)) ctx.Error("emissionRate must not be negative");
    if (burstCount < 0) ctx.Error("burstCount must not be negative");
    if (maxParticles < 1 || maxParticles > kParticleCap)
        ctx.Error("maxParticles must be between 1 and " + std::to_string(kParticleCap));
    if (!(startSize >= 0.0f) || !(endSize >= 0.0f)) ctx.Error("sizes must not be negative");
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// The seed's lowest bit is forced to 1 because an xorshift state of zero would stay zero for ever.
void ParticleSystem::Play() {
    // One draw per cycle from the shared generator; the rest comes from the system's own sequence.
    _rng = Random::NextBits() | 1u;
    _playing = true;
    WakeUpdates();
    _cycleTime = 0.0f;
    _emitDebt = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    _playing = false;
    _emitDebt = 0.0f;
}

void ParticleSystem::Clear() { _particles.clear(); }

float ParticleSystem::NextFloat() {
    // xorshift64*
    _rng ^= _rng >> 12;
    _rng ^= _rng << 25;
    _rng ^= _rng >> 27;
    // The top 24 bits of the product divided by 2^24 fit a float exactly, so the result never
    // rounds up to 1.
    return static_cast<float>((_rng * 2685821657736338717ull) >> 40) / 16777216.0f;
}

void ParticleSystem::Emit(int count) {
    if (count > 0) WakeUpdates();
    // Clamped again because the field is public and can change after validation. Particles beyond
    // the cap are dropped, not queued.
    const int cap = std::clamp(maxParticles, 1, kParticleCap);
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < cap; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    const Transform& t = transform();
    const Quaternion rot = t.Rotation();
    Vector3 axis = rot * direction;
    const float len = glm::length(axis);
    axis = len > 1e-6f && std::isfinite(len) ? axis / len : Math::Up;
    // A direction inside the cone around `axis`.
    const Vector3 helper = std::fabs(axis.y) < 0.9f ? Math::Up : Math::Right;
    // The helper is chosen away from the axis; a nearly parallel one would make the cross product
    // vanish and normalize divide by zero.
    const Vector3 u = glm::normalize(glm::cross(helper, axis));
    const Vector3 w = glm::cross(axis, u);
    const float spread = std::clamp(Finite(spreadAngle), 0.0f, 180.0f) * Math::Deg2Rad;
    // The square root offsets the crowding near the axis that a uniform angle would give,
    // spreading directions about evenly over a narrow cone.
    const float theta = spread * std::sqrt(NextFloat());
    const float phi = 2.0f * Math::Pi * NextFloat();
    const Vector3 dir = axis * std::cos(theta) + (u * std::cos(phi) + w * std::sin(phi)) * std::sin(theta);

    Particle p;
    p.position = t.Position();
    const float r = std::max(0.0f, Finite(radius));
    if (r > 0.0f) {
        const Vector3 offset{NextFloat() * 2.0f - 1.0f, NextFloat() * 2.0f - 1.0f, NextFloat() * 2.0f - 1.0f};
        p.position += offset * r;
    }
    p.velocity = dir * Finite(startSpeed);
    // The floor keeps the age / lifetime divisions in SizeOf and ColorOf well defined.
    p.lifetime = std::max(1e-3f, Finite(lifetime, 1.0f));
    _particles.push_back(p);
}

// With nothing alive and nothing to send out, the system sleeps until Play or Emit gives it work: a level's
// many idle effects then cost nothing per frame.
void ParticleSystem::Update() {
    if (!IsAlive()) {
        SleepUpdates();
        return;
    }
    const float dt = Time::DeltaTime();
    if (dt <= 0.0f) return;
    const float g = Finite(gravity);
    for (Particle& p : _particles) {
        p.age += dt;
        // Velocity changes before position, so this step's gravity already affects this step's
        // move.
        p.velocity.y -= g * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, freeing room under the cap for this frame's new ones.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!_playing) return;
    float emitTime = dt;
    _cycleTime += dt;
    const float cycle = std::max(1e-3f, Finite(duration, 1.0f));
    if (!looping && _cycleTime >= cycle) {
        // With duration 5, a 0.016 s frame ending at 5.01 emits for only 0.006 s.
        emitTime -= _cycleTime - cycle;   // only the part of the frame inside the cycle emits
        _playing = false;
    }
    _emitDebt += std::max(0.0f, Finite(emissionRate)) * std::max(0.0f, emitTime);
    const int n = static_cast<int>(std::min(_emitDebt, static_cast<float>(kParticleCap)));
    // The fraction is carried over: at 10 per second and 0.016 s frames the debt grows by 0.16, so
    // the seventh frame reaches 1.12, emits one and keeps 0.12.
    _emitDebt -= static_cast<float>(n);
    Emit(n);
    // The overshoot is kept, so 5.01 in a 5 s cycle becomes 0.01 and long runs do not drift.
    if (looping && _cycleTime >= cycle) _cycleTime = std::fmod(_cycleTime, cycle);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = Math::Clamp01(p.age / p.lifetime);
    return std::max(0.0f, Math::LerpUnclamped(Finite(startSize), Finite(endSize), t));
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Math::Lerp(startColor, endColor, Math::Clamp01(p.age / p.lifetime));
}

}  // namespace Engine
