// One star of a star door's row: dark until enough hits fill it, then lit, adding its value to the door.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Animator;
class FieldVisitor;
class LoadContext;
class MeshRenderer;
class ParticleSystem;
struct Material;
}  // namespace Engine

namespace OrvaneGame::InGame::Interactable::DoorSystem {

class DoorStar final : public Engine::Component {
public:
    static constexpr const char* ActivateState = "Activate";

    static void Fields(Engine::FieldVisitor& v);   // animator, activateParticle, moldRenderer
    void OnValidate(Engine::LoadContext& ctx);

    // Lights the star with its effects; a lit star stays as it is.
    void ActivateStar();
    // Raises the event and marks the star lit, without effects.
    void FireOnStarActivated();
    void UpdateMoldMaterial(const Engine::Material& mat);

    bool IsFilled() const { return _isFilled; }
    float FillValueLimit() const { return _fillValueLimit; }
    void SetFillValueLimit(float v) { _fillValueLimit = v; }
    float UpgradeValue() const { return _upgradeValue; }
    void SetUpgradeValue(float v) { _upgradeValue = v; }
    DoorStar* ConnectedStar() const { return _connectedStar.Get(); }
    void SetConnectedStar(DoorStar* star) { _connectedStar.Reset(star); }

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::ParticleSystem> activateParticle;
    Engine::Ref<Engine::MeshRenderer> moldRenderer;
    Engine::EventList<DoorStar&> OnStarActivated;

private:
    bool _isFilled = false;
    float _fillValueLimit = 0.0f;
    float _upgradeValue = 0.0f;
    Engine::Ref<DoorStar> _connectedStar;
};

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
