// Simple coloured particles: bursts and a steady emission from the object, each particle flying on its own
// with gravity, growing or shrinking and changing colour over its life. Simulated in Update on scaled time
// (a paused game freezes its effects); each Play draws one seed from Engine::Random, so a run with the same
// seed is the same run, and the number of particles never shifts the game's own random numbers.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Engine {

class FieldVisitor;
class LoadContext;

struct Particle {
    Vector3 position{0.0f};   // world
    Vector3 velocity{0.0f};   // world units per second
    float age = 0.0f;         // seconds
    float lifetime = 1.0f;    // seconds
};

class ParticleSystem final : public Component {
public:
    // playOnAwake, looping, duration, emissionRate, burstCount, maxParticles, lifetime, startSpeed,
    // direction, spreadAngle, radius, gravity, startSize, endSize, startColor, endColor
    static void Fields(FieldVisitor& v);
    void OnValidate(LoadContext& ctx);

    // Starts a new cycle: the burst at once, then the emission rate for `duration` (forever when looping).
    void Play();
    // Ends the emission; particles already out live their lives.
    void Stop();
    // Removes every live particle (the emission goes on if playing).
    void Clear();
    // Sends out `count` particles now (up to maxParticles live ones).
    void Emit(int count);

    bool IsPlaying() const { return _playing; }        // emitting
    bool IsAlive() const { return _playing || !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }

    // A particle's size (world units across) and colour at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    void Awake() override;
    void Update() override;

    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;        // seconds of emission per cycle (non-looping systems stop after it)
    float emissionRate = 10.0f;   // particles per second
    int burstCount = 0;           // particles sent out at once when a cycle starts
    int maxParticles = 200;
    float lifetime = 1.0f;        // seconds
    float startSpeed = 3.0f;      // world units per second
    Vector3 direction{0.0f, 1.0f, 0.0f};   // in the object's space
    float spreadAngle = 25.0f;    // degrees off `direction`, at most
    float radius = 0.0f;          // particles start anywhere in this sphere around the object
    float gravity = 0.0f;         // world units per second², downwards
    float startSize = 0.25f;
    float endSize = 0.0f;
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};

private:
    float NextFloat();   // [0, 1)
    void Spawn();

    std::vector<Particle> _particles;
    bool _playing = false;
    float _cycleTime = 0.0f;
    float _emitDebt = 0.0f;
    uint64_t _rng = 0x9E3779B97F4A7C15ull;
};

}  // namespace Engine
