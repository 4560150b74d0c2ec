/*
 * Carries a dropped piece from its fall to a sliding lane in three stages. Drop hands it to
 * physics with a random blast, ArcToLane takes it back after FlySeconds and tweens it to the lane,
 * and MoveInBelt opens it for interaction and starts the endless Slide. Each stage starts the next
 * through a tween callback, so disabling the object, which kills the tweens, ends the chain.
 */
#include "game/doors/CapacityCollectable.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/services/Random.hpp"
#include "engine/tween/Tweens.hpp"
#include "framework/helpers/Mathc.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "game/player/Level.hpp"

namespace Game::Scripts::InGame::CapacitySystem {

using OrvaneCore::Helpers::OrvaneObjectHelper;

ORVANE_REGISTER_COMPONENT(CapacityCollectable)

namespace {
constexpr float BlastRadius = 5.0f;
constexpr float MinBlast = 15.0f, MaxBlast = 25.0f;
constexpr float MinUpward = 1.0f, MaxUpward = 1.5f;
}  // namespace

void CapacityCollectable::Fields(Engine::FieldVisitor& v) {
    v.Field("rb", &CapacityCollectable::rb);
    v.Field("incrementValue", &CapacityCollectable::incrementValue);
}

void CapacityCollectable::Awake() { _instanceId = gameObject().GetInstanceID(); }

// Paired with the removal in OnDisable, so the shared register holds a piece only while it is
// enabled.
void CapacityCollectable::OnEnable() { OrvaneObjectHelper::AddObj<CapacityCollectable>(*this); }

void CapacityCollectable::OnDisable() {
    OrvaneObjectHelper::RemoveObj<CapacityCollectable>(*this);
    if (_moveInBeltRoutine) StopRoutine(_moveInBeltRoutine);
    // Zero marks that no slide is running, which the checks before StopRoutine rely on.
    _moveInBeltRoutine = 0;
    _landTween.Kill();
    _arcTween.Kill();
}

void CapacityCollectable::Drop(const Engine::Vector3& distPos) {
    OrvaneGame::InGame::Level* level = OrvaneGame::InGame::Level::Current();
    if (!level) {
        // Nowhere to land: a piece left hanging in the air would read as a bug, so it goes.
        Engine::Scene::Destroy(&gameObject());
        return;
    }
    // Parenting comes before the flight because ArcToLane works in local coordinates, which must
    // be the level's.
    transform().SetParent(&level->transform(), true);
    if (Engine::Rigidbody* body = rb.Get()) {
        // A kinematic body does not respond to forces, so this has to come before the explosion.
        body->isKinematic = false;
        body->useGravity = true;
        body->AddExplosionForce(Engine::Random::Range(MinBlast, MaxBlast), distPos, BlastRadius,
                                Engine::Random::Range(MinUpward, MaxUpward), Engine::ForceMode::Impulse);
    }
    _landTween = Engine::Tweens::Get().DelayedCall(FlySeconds, [this] { ArcToLane(); }, true);
    _landTween.SetLink(gameObject());
}

void CapacityCollectable::ArcToLane() {
    if (Engine::Rigidbody* body = rb.Get()) {
        // Physics must let go first, or gravity and leftover speed would pull against the tween
        // that now sets the position.
        body->isKinematic = true;
        body->useGravity = false;
        body->SetVelocity(Engine::Vector3(0.0f));
    }
    Engine::Transform& t = transform();
    const Engine::Vector3 from = t.LocalPosition();
    const Engine::Quaternion fromRotation = t.LocalRotation();
    // X and Y are fixed by the lane; only Z depends on where the piece came down, moved on by
    // LaneAhead.
    const Engine::Vector3 to(LaneX, LaneY, from.z + LaneAhead);
    const Engine::Quaternion toRotation = Engine::Math::Euler(90.0f, Engine::Random::Range(0.0f, 180.0f), 0.0f);
    // Start and end are captured by value because the tween runs long after this method has
    // returned.
    _arcTween = Engine::Tweens::Get().Value(0.0f, 1.0f, ArcSeconds, [this, from, to, fromRotation, toRotation](float u) {
        // Halfway through the time, u = 0.5 gives e = 0.25, a quarter of the way.
        const float e = u * u;   // ease in: the piece gathers speed toward the lane
        Engine::Transform& tr = transform();
        tr.SetLocalPosition(OrvaneCore::Helpers::Mathc::SmoothCurveY(from, to, ArcHeight, e));
        tr.SetLocalRotation(Engine::Math::Lerp(fromRotation, toRotation, e));
    });
    _arcTween.SetLink(gameObject()).OnComplete([this] { MoveInBelt(); });
}

void CapacityCollectable::MoveInBelt() {
    // Set only now, so the piece does not count as ready during its fall or arc.
    _canInteract = true;
    // Two slides running together would move the piece at double speed.
    if (_moveInBeltRoutine) StopRoutine(_moveInBeltRoutine);
    _moveInBeltRoutine = StartRoutine(Slide());
}

// Has no end of its own and runs until StopRoutine. It moves along world forward, scaled by frame
// time so the speed does not depend on the frame rate.
Engine::Routine CapacityCollectable::Slide() {
    for (;;) {
        co_await Engine::NextFrame{};
        Engine::Transform& t = transform();
        t.SetPosition(t.Position() + Engine::Math::Forward * (SlideSpeed * Engine::Time::DeltaTime()));
    }
}

}  // namespace Game::Scripts::InGame::CapacitySystem
