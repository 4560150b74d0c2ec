/*
 * Moves one root transform along the road by integrating a speed over time, and tweens its height
 * or place for hops, drops and level-end jumps. Construct has to run first, since it sets the base
 * speed and acceleration that boosts are added to. Boosts change the target speed, Accelerate lets
 * the unit's own speed follow it, and MoveForward turns the result into distance. An override
 * replaces that distance while the own speed goes on changing underneath. Height tweens write only
 * Y, so they run alongside the forward motion.
 */
#include "game/player/UnitLocomotion.hpp"

#include <algorithm>
#include <cmath>

#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Tweens.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/player/InGameTime.hpp"
#include "game/player/UnitBumpEffectSettings.hpp"
#include "game/player/UnitManager.hpp"
#include "game/player/UnitSettings.hpp"

namespace OrvaneGame::InGame::UnitPhysicalSystem {

using Engine::Ease;

ORVANE_REGISTER_COMPONENT(UnitLocomotion)

void UnitLocomotion::Fields(Engine::FieldVisitor& v) {
    v.Field("overrideUnitSpeed", &UnitLocomotion::overrideUnitSpeed);
    v.Field("unitSpeed", &UnitLocomotion::unitSpeed);
    v.Field("moveTransform", &UnitLocomotion::moveTransform);
    v.Field("jumpDuration", &UnitLocomotion::jumpDuration);
    v.Field("dropDuration", &UnitLocomotion::dropDuration);
    v.Field("bumpSettings", &UnitLocomotion::bumpSettings);
    v.Field("fallSfxData", &UnitLocomotion::fallSfxData);
    v.Field("jumpSfxData", &UnitLocomotion::jumpSfxData);
}

void UnitLocomotion::Construct(std::shared_ptr<const UnitSettings> unitSettings, UnitManager* unitManager) {
    if (!unitSettings) {
        // The unit still runs, on the default table, rather than standing still for want of an asset.
        Engine::Log::Error("Unit settings is null");
        unitSettings = std::make_shared<const UnitSettings>();
    }
    _unitSettings = std::move(unitSettings);
    _unitManager.Reset(unitManager);
    _baseMoveSpeed = overrideUnitSpeed ? unitSpeed : _unitSettings->UnitMoveSpeed();
    _baseAcceleration = _unitSettings->AccelerationSpeed();
    _negativeSpeed = _unitSettings->NegativeSpeed();
    // A boost call left from before finds its id gone when it ends, and EndBoost then changes
    // nothing.
    _activeBoosts.clear();
    ApplyBoosts();
    // The unit starts at full target speed, not from rest. ApplyBoosts has to come first because
    // it sets _moveSpeed.
    _currentSpeed = _moveSpeed;
}

void UnitLocomotion::BeginMoving() {
    _clock = Engine::Time::CurrentTime();
    // MoveForward judges a pause by this frame number. After a move in frame 10, a call in frame
    // 11 still covers the time since, while a first call in frame 12 starts the clock afresh.
    _clockFrame = Engine::Time::FrameCount();
}

std::pair<float, float> UnitLocomotion::MoveForward() {
    // Not moved since before the last frame: it starts from now rather than making up for the wait.
    if (_clockFrame < Engine::Time::FrameCount() - 1) BeginMoving();
    // Inside a physics step the time is the step's, otherwise the frame's.
    const double now = Engine::Time::CurrentTime();
    // A time earlier than the clock counts as zero, so the unit is not moved by a negative step.
    const float dt = Utility::InGameTime::GetScaledDeltaTime(static_cast<float>(std::max(0.0, now - _clock)));
    _clock = now;
    _clockFrame = Engine::Time::FrameCount();

    // Runs under an override too, so the unit's own speed is up to date when the override is
    // lifted.
    const float run = Accelerate(dt);
    const float speed = _canOverridedSpeed ? _overridedSpeed : _currentSpeed;
    // Tested on the unit's own speed after this step's acceleration. An override that already
    // carries the unit forward does not end the knock-back, and a speed of exactly zero does not
    // either.
    if (_currentSpeed > 0.0f && _haveNegativeSpeed) {
        _haveNegativeSpeed = false;
        if (OnBackToPossitiveSpeed) OnBackToPossitiveSpeed();
    }
    Engine::Transform* t = moveTransform.Get();
    if (!t) return {0.0f, speed};
    // An override is a constant speed, so speed times time is exact. Otherwise the distance comes
    // from Accelerate, which allows for the speed changing within the step.
    const float distance = _canOverridedSpeed ? _overridedSpeed * dt : run;
    t->Translate((Engine::Math::Forward + _dropDirection) * distance, Engine::Space::World);
    return {t->Position().z, speed};
}

// The speed approaches the target at the acceleration and stops on it. What is returned is the distance
// run meanwhile, the exact integral of that speed: a step cut in two lands where the whole step would, so
// the course does not depend on the frame rate.
float UnitLocomotion::Accelerate(float dt) {
    const float from = _currentSpeed;
    const float gap = _moveSpeed - from;
    // On target already, without acceleration or without time, the speed stays as it is. The
    // negated comparisons send NaN this way too.
    if (gap == 0.0f || !(_accelerationValue > 0.0f) || !(dt > 0.0f)) return from * dt;
    // Seconds until the target speed is reached, whether the unit has to speed up or slow down.
    const float reach = std::fabs(gap) / _accelerationValue;
    if (reach <= dt) {
        _currentSpeed = _moveSpeed;
        // Average speed up to the target, then target speed for the rest. From 2 to 5 at
        // acceleration 6 in a step of 1 s, reach is 0.5 s, so the unit runs 1.75 + 2.5 = 4.25.
        return 0.5f * (from + _moveSpeed) * reach + _moveSpeed * (dt - reach);
    }
    // The sign of the gap makes the same line brake after a boost. From -4 towards 6 at
    // acceleration 10, a step of 0.1 s gives -3 and a distance of -0.35, so a knocked-back unit
    // still rolls backwards while it recovers.
    _currentSpeed = from + std::copysign(_accelerationValue * dt, gap);
    return 0.5f * (from + _currentSpeed) * dt;
}

void UnitLocomotion::SpeedBoost(float power, float time) {
    // A NaN or infinite power would spread through the sum in ApplyBoosts into the target speed.
    if (!std::isfinite(power) || !std::isfinite(time)) {
        Engine::Log::Warning("Speed boost skipped: power and time must be numbers");
        return;
    }
    // The id lets EndBoost remove exactly this boost, even when another has the same power.
    const int64_t id = _nextBoostId++;
    Engine::Ref<UnitLocomotion> self(this);
    // A negative time is raised to zero. The boost itself begins in the start hook, not here.
    Engine::Tween call = Engine::Tweens::Get().DelayedCall(std::max(time, 0.0f), nullptr, true);
    call.OnStart([self, id, power] {
            if (auto* s = self.Get()) s->BeginBoost(id, power);
        })
        .OnKill([self, id] {
            // Completed, killed or cut short with its owner: the boost ends in every case.
            if (auto* s = self.Get()) s->EndBoost(id);
        })
        .SetLink(*this);
    // Handles of finished calls are dropped here, so the list does not grow with each boost of a
    // long run.
    std::erase_if(_boostCalls, [](const Engine::Tween& t) { return !t.IsActive(); });
    _boostCalls.push_back(call);
}

void UnitLocomotion::BeginBoost(int64_t id, float power) {
    _activeBoosts.push_back({id, power});
    ApplyBoosts();
}

void UnitLocomotion::EndBoost(int64_t id) {
    const auto before = _activeBoosts.size();
    std::erase_if(_activeBoosts, [id](const Boost& b) { return b.id == id; });
    // An id that is not in the list, such as that of a call killed before it started, leaves the
    // speeds untouched.
    if (_activeBoosts.size() != before) ApplyBoosts();
}

void UnitLocomotion::ApplyBoosts() {
    float extra = 0.0f;
    for (const Boost& b : _activeBoosts) extra += b.power;
    // Summed anew from the base each time rather than added and subtracted, so boosts may end in
    // any order and leave no rounding error. With base 5 and boosts of 2 and 3 the target is 10;
    // when the first ends it is 8.
    _moveSpeed = _baseMoveSpeed + extra;
    // Tripled once, however many boosts overlap. After the last one ends, the unit slows down at
    // the base acceleration.
    _accelerationValue = _activeBoosts.empty() ? _baseAcceleration : _baseAcceleration * 3.0f;
}

void UnitLocomotion::HitSomething(std::function<void()> backToPositiveSpeed) {
    // A second hit before the unit has recovered replaces the first callback, which then does not
    // run.
    OnBackToPossitiveSpeed = std::move(backToPositiveSpeed);
    _haveNegativeSpeed = true;
    // Only the current speed is set. The target stays as it was, and Accelerate leads the unit
    // back to it.
    _currentSpeed = _negativeSpeed;
}

void UnitLocomotion::OverrideSpeed(float newSpeed, bool canOverride) {
    if (!std::isfinite(newSpeed)) {
        Engine::Log::Warning("Speed override skipped: the speed must be a number");
        return;
    }
    _overridedSpeed = newSpeed;
    // Passing false returns the unit to its own speed at the next step; the new speed is stored
    // but not used.
    _canOverridedSpeed = canOverride;
}

void UnitLocomotion::SetWorldY(float y) {
    if (Engine::Transform* t = moveTransform.Get()) {
        // The position is read afresh for each write, so X and Z set by steering and running
        // during a hop are kept.
        Engine::Vector3 p = t->Position();
        p.y = y;
        t->SetPosition(p);
    }
}

float UnitLocomotion::SpeedScaledDuration(float duration) const {
    // Uses the target speed at the moment the tween is made; later boosts do not change a running
    // one. With base 5 and target 10, 1 s becomes 0.5 s; with target 4 it becomes 1.25 s.
    if (std::fabs(_moveSpeed - _baseMoveSpeed) > 0.01f && _moveSpeed > 0.0f && _baseMoveSpeed > 0.0f)
        duration *= _baseMoveSpeed / _moveSpeed;
    return duration;
}

Engine::Sequence UnitLocomotion::Bump() {
    // A bump during a bump first lands the running one, then hops again from there.
    if (_bumpTween.IsActive()) _bumpTween.Kill(true);
    Engine::Transform* t = moveTransform.Get();
    if (!t) return {};
    static const UnitBumpEffectSettings defaults;
    const UnitBumpEffectSettings& shape = bumpSettings ? *bumpSettings : defaults;
    // Read after the running bump has landed. Taken in mid-hop, it would become the new ground
    // height and repeated bumps would climb.
    const float startY = t->Position().y;
    const float top = startY + shape.BumpHeightValue();
    Engine::Ref<UnitLocomotion> self(this);
    auto setY = [self](float y) {
        if (auto* s = self.Get()) s->SetWorldY(y);
    };
    auto& tweens = Engine::Tweens::Get();
    Engine::Tween up = tweens.Value(startY, top, shape.BumpDuration(), setY).SetEase(Ease::OutQuad).OnComplete([setY, top] {
        setY(top);
    });
    Engine::Tween down = tweens.Value(top, startY, shape.BumpRecoveryDuration(), setY)
                             .SetEase(Ease::OutFlash)
                             .OnComplete([setY, startY] { setY(startY); });
    // Both halves sit in one sequence, so a single kill stops the whole hop.
    _bumpTween = tweens.CreateSequence().Append(up).Append(down).SetLink(*this);
    return _bumpTween;
}

Engine::Sequence UnitLocomotion::Jump(const Engine::Vector3& targetPosition, float rampOffset) {
    // Stopped without completing, so the new jump rises from the height reached so far.
    if (_jumpSequence.IsActive()) _jumpSequence.Kill(false);
    Engine::Transform* t = moveTransform.Get();
    if (!t) return {};
    // The jump takes 1.5 + 0.8 = 2.3 of these thirds, not all three. With jumpDuration 2 at base
    // speed, the rise lasts 1 s and the fall about 0.53 s.
    const float d = SpeedScaledDuration(jumpDuration / 3.0f);
    // Only the target's height is used; the forward motion carries the unit along the road
    // meanwhile.
    const float top = targetPosition.y + rampOffset;
    Engine::Ref<UnitLocomotion> self(this);
    auto setY = [self](float y) {
        if (auto* s = self.Get()) s->SetWorldY(y);
    };
    auto& tweens = Engine::Tweens::Get();
    Engine::Tween rise = tweens.Value(t->Position().y, top, d * 1.5f, setY).SetEase(Ease::OutQuad);
    Engine::Tween fall = tweens.Value(top, targetPosition.y, d * 0.8f, setY).SetEase(Ease::InQuad);
    _jumpSequence = tweens.CreateSequence().Append(rise).Append(fall).SetLink(*this);
    if (jumpSfxData) jumpSfxData->PlaySfx();
    return _jumpSequence;
}

Engine::Tween UnitLocomotion::Drop(const Engine::Vector3& targetPosition) {
    if (_dropTween.IsActive()) _dropTween.Kill(false);
    Engine::Transform* t = moveTransform.Get();
    if (!t) return {};
    Engine::Ref<UnitLocomotion> self(this);
    _dropTween = Engine::Tweens::Get()
                     .Value(t->Position().y, targetPosition.y, SpeedScaledDuration(dropDuration),
                            [self](float y) {
                                if (auto* s = self.Get()) s->SetWorldY(y);
                            })
                     .SetEase(Ease::InQuart)
                     .SetLink(*this);
    if (fallSfxData) fallSfxData->PlaySfx();
    return _dropTween;
}

void UnitLocomotion::HitLevelEndColumn() {
    Engine::Transform* t = moveTransform.Get();
    if (!t) return;
    // Four units back along the road, expressed in the space the jump moves in (the parent's), so a
    // player placed away from the origin lands where it should.
    const Engine::Vector3 worldTarget = t->Position() - Engine::Vector3(0.0f, 0.0f, 4.0f);
    const Engine::Vector3 localTarget = t->Parent() ? t->Parent()->InverseTransformPoint(worldTarget) : worldTarget;
    // Both level-end motions share this handle, so starting one cuts the other short and they do
    // not pull on the same transform together.
    if (_levelEndTween.IsActive()) _levelEndTween.Kill(false);
    Engine::Ref<Engine::Transform> target(t);
    // The Flash ease blinks around its end value: land on the target exactly.
    _levelEndTween = Engine::Tweens::Get()
                         .LocalJump(*t, localTarget, 1.0f, 2, 1.0f)
                         .SetEase(Ease::OutFlash)
                         .OnComplete([target, localTarget] {
                             if (auto* tr = target.Get()) tr->SetLocalPosition(localTarget);
                         })
                         .SetLink(*this);
}

void UnitLocomotion::LevelEndSuccessAnim(Engine::Transform& podiumTarget, std::function<void()> onLanded) {
    Engine::Transform* t = moveTransform.Get();
    // Without a moving root nothing is started, and onLanded does not run.
    if (!t) return;
    // Fixed at take-off: if the podium moves during the jump, the unit still lands on the old
    // spot.
    const Engine::Vector3 worldTarget = podiumTarget.Position();
    if (_levelEndTween.IsActive()) _levelEndTween.Kill(false);
    Engine::Ref<Engine::Transform> mover(t);
    Engine::Ref<Engine::Transform> podium(&podiumTarget);
    _levelEndTween = Engine::Tweens::Get()
                         .Jump(*t, worldTarget, 4.0f, 1, 0.7f)
                         .SetEase(Ease::OutFlash)
                         .OnComplete([mover, podium, worldTarget, onLanded = std::move(onLanded)] {
                             if (auto* m = mover.Get()) {
                                 m->SetPosition(worldTarget);
                                 // Attached only after the exact landing position is set. If the
                                 // podium is gone, the unit stays under its old parent and
                                 // onLanded still runs.
                                 if (auto* p = podium.Get()) m->SetParent(p, true);
                             }
                             if (onLanded) onLanded();
                         })
                         .SetLink(*this);
}

void UnitLocomotion::OnDisable() {
    // The motions stop where they are instead of jumping to their ends, so the unit keeps the
    // height it had reached.
    if (_jumpSequence.IsActive()) _jumpSequence.Kill(false);
    if (_dropTween.IsActive()) _dropTween.Kill(false);
    if (_bumpTween.IsActive()) _bumpTween.Kill(false);
    if (_levelEndTween.IsActive()) _levelEndTween.Kill(false);
    // Boosts do not outlive the unit's activity; their kill hooks put the base speed back.
    for (Engine::Tween& call : _boostCalls)
        if (call.IsActive()) call.Kill(false);
    // The kill hooks change _activeBoosts, not this list, so it can be walked above and emptied
    // afterwards.
    _boostCalls.clear();
}

}  // namespace OrvaneGame::InGame::UnitPhysicalSystem
