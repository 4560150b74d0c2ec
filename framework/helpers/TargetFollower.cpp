/*
 * Moves an object along with a target on the chosen axes. Awake measures the starting offset, adds
 * the one helper component that matches updateType, and passes it the settings through Init; the
 * helper's Follow then sets the position.
 */
#include "framework/helpers/TargetFollower.hpp"

#include <stdexcept>

#include "engine/core/GameObject.hpp"
#include "engine/content/Registration.hpp"

namespace OrvaneCore::Helpers {

void TargetFollower::Fields(Engine::FieldVisitor& v) {
    v.Field("target", &TargetFollower::target);
    v.Field("updateType", &TargetFollower::updateType);
    v.Field("keepOffset", &TargetFollower::keepOffset);
    v.Field("followX", &TargetFollower::followX);
    v.Field("followY", &TargetFollower::followY);
    v.Field("followZ", &TargetFollower::followZ);
}

void TargetFollower::Awake() {
    Engine::Transform* t = target.Get();
    // The offset runs from follower to target, so Follow subtracts it: target at 10 and follower
    // at 7 give 3, and a target moved to 20 puts the follower at 17.
    _offset = t ? t->Position() - transform().Position() : Engine::Vector3(0.0f);
    UpdateFollowerBase* follower = nullptr;
    switch (updateType) {
        case Utility::UpdateType::Normal: follower = &gameObject().AddComponent<NormalUpdateFollower>(); break;
        case Utility::UpdateType::Fixed: follower = &gameObject().AddComponent<FixedUpdateFollower>(); break;
        case Utility::UpdateType::Late: follower = &gameObject().AddComponent<LateUpdateFollower>(); break;
        // Without a helper, nothing here moves the object.
        case Utility::UpdateType::Empty: break;
        default: throw std::out_of_range("updateType");
    }
    if (follower) follower->Init(*this);
}

void TargetFollower::UpdateFollowerBase::Init(TargetFollower& targetFollower) {
    _targetFollower.Reset(&targetFollower);
    _target = targetFollower.target;
    _keepOffset = targetFollower.keepOffset;
    _followX = targetFollower.followX;
    _followY = targetFollower.followY;
    _followZ = targetFollower.followZ;
    _offset = targetFollower._offset;
    _isInitialized = true;
}

void TargetFollower::UpdateFollowerBase::Follow() {
    // Init sets this flag last, so a Follow before it leaves the object alone.
    if (!_isInitialized) return;
    Engine::Transform* t = _target.Get();
    if (!t) return;
    Engine::Vector3 goal = t->Position();
    if (_keepOffset) goal -= _offset;
    Engine::Transform& own = transform();
    const Engine::Vector3 current = own.Position();
    // An axis that is not followed gets its current coordinate back.
    own.SetPosition({_followX ? goal.x : current.x, _followY ? goal.y : current.y, _followZ ? goal.z : current.z});
}

ORVANE_REGISTER_COMPONENT(TargetFollower)

}  // namespace OrvaneCore::Helpers
