/*
 * Moves one joint in its local Y and Z: by a step towards CurrentYPos and CurrentZPos, by a jump
 * to them, or along an eased hit pose. All three reach the transform through Own, which fetches it
 * on first use, so calling Init beforehand is optional.
 */
#include "game/arms/ArmSegment.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "framework/mechanics/EaseHelper.hpp"

namespace Game::Scripts::InGame::ArmSystem {

ORVANE_REGISTER_COMPONENT(ArmSegment)

void ArmSegment::Fields(Engine::FieldVisitor& v) {
    v.Field("initYPos", &ArmSegment::initYPos);
    v.Field("initZPos", &ArmSegment::initZPos);
}

void ArmSegment::Init() { _transform.Reset(&transform()); }

Engine::Transform& ArmSegment::Own() {
    if (!_transform) Init();
    return *_transform.Get();
}

void ArmSegment::LerpLookAndFollow(float transitionMultY, float transitionMultZ) {
    Engine::Transform& t = Own();
    const float dt = Engine::Time::DeltaTime();
    Engine::Vector3 p = t.LocalPosition();
    // The clamp prevents overshoot after a long frame: at a rate of 10, a frame of 0.02 s covers
    // 0.2 of the gap, and one of 0.1 s or more lands on the target.
    p.y += (CurrentYPos - p.y) * Engine::Math::Clamp01(dt * transitionMultY);
    p.z += (CurrentZPos - p.z) * Engine::Math::Clamp01(dt * transitionMultZ);
    t.SetLocalPosition(p);
}

void ArmSegment::HitLerp(float targetY, float targetZ, float hitTimer, float hitDuration) {
    const float e = Engine::Math::Clamp01(OrvaneCore::CoreMechanics::EaseHelper::EaseInCirc(hitTimer, hitDuration));
    Own().SetLocalPosition(Engine::Vector3(0.0f, e * targetY, e * targetZ));
}

void ArmSegment::SetLookAndFollow() {
    Engine::Transform& t = Own();
    const Engine::Vector3 p = t.LocalPosition();
    t.SetLocalPosition(Engine::Vector3(p.x, CurrentYPos, CurrentZPos));
}

}  // namespace Game::Scripts::InGame::ArmSystem
