// An experience pick-up spilled by a hole: it grows while it hops to where it lands, rests a moment, then
// flies up to the interface's counter (riding with the camera, so it reaches the same screen spot however
// the camera moves) and adds its experience to the hand level on arrival. It belongs to the level it was
// spilled in: once that level is gone it vanishes without adding anything. Pick-ups come from their level's
// pool and go back to it on arrival, as new as when they were built.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/tween/Tween.hpp"
#include "framework/helpers/ObjectPool.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine
namespace OrvaneGame::InGame {
class Level;
}
namespace OrvaneCore::AudioSystem {
class SfxData;
}

namespace Game::Scripts::InGame::HandLevelSystem {

class HandLevelCollectable final : public Engine::Component,
                                   public OrvaneCore::Essential::ObjectPooling::IPoolable<HandLevelCollectable> {
public:
    static constexpr float StartScale = 0.1f;
    static constexpr float LandedScale = 0.3f;
    static constexpr float HopSeconds = 0.4f;
    static constexpr float HopHeight = 1.0f;
    static constexpr float RestSeconds = 0.5f;   // real time
    static constexpr float FlightSeconds = 0.5f;
    static constexpr float FlightHeight = 2.0f;

    static void Fields(Engine::FieldVisitor& v);   // incrementValue, arriveSfx
    void OnValidate(Engine::LoadContext& ctx);
    void Awake() override;

    // Pooling: a pulled pick-up is put back as its template made it (value, scale, rotation, nothing
    // pending from its last flight); one that arrives goes back under its level, inactive.
    void Initialize(std::function<void(HandLevelCollectable&)> returnAction) override;
    void ReturnToPool() override;

    // Hops to `targetPos` (world); a non-zero `incrementValue` replaces the authored one.
    void Init(const Engine::Vector3& targetPos, float incrementValue);
    // Flies to the interface now (once; later calls do nothing).
    void Drop();

    float IncrementValue() const { return incrementValue; }
    bool Flying() const { return _flying; }

    float incrementValue = 1.0f;
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> arriveSfx;   // optional: played as it reaches the counter

private:
    Engine::Routine FlyToInterface();
    // Adds the experience and goes.
    void Arrive();
    bool LevelGone() const;

    Engine::Ref<OrvaneGame::InGame::Level> _level;
    bool _hasLevel = false;
    bool _flying = false;
    // As built from the template, for a pick-up handed out again.
    float _authoredIncrementValue = 1.0f;
    Engine::Quaternion _authoredRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Vector3 _authoredScale{1.0f};
    std::function<void(HandLevelCollectable&)> _returnToPool;
    Engine::Tween _grow, _hop, _rest;   // the landing, killed when the pick-up is handed out again
};

}  // namespace Game::Scripts::InGame::HandLevelSystem
