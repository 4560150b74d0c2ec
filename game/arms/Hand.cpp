// Placeholder bodies so the arms build against the hand's interface; the hand is filled in next.
#include "game/arms/Hand.hpp"

#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"

namespace Game::Scripts::InGame::HandSystem {

ORVANE_REGISTER_COMPONENT(Hand)

void Hand::Fields(Engine::FieldVisitor& v) { v.Field("level", &Hand::level); }
void Hand::OnValidate(Engine::LoadContext&) {}
void Hand::Hit() {}
void Hand::ThrowWithRange(float range) {
    _throwRange = range;
    _hasShot = true;
}
void Hand::ActivateRigidbody() {}
void Hand::SetPosRotScale(std::function<void()> completeAction) {
    if (completeAction) completeAction();
}
void Hand::PlayHitAnimation() {}
void Hand::PlayIdleAnimation() {}
void Hand::PlayPunchAnimation() {}
void Hand::SetScaleByLevel() {}
void Hand::SetHandLevelTextField() {}
void Hand::Awake() { _instanceId = gameObject().GetInstanceID(); }
void Hand::OnEnable() {}
void Hand::OnDisable() {}

}  // namespace Game::Scripts::InGame::HandSystem
