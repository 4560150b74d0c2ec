#include "framework/helpers/AutoBasicRotation.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace OrvaneCore::Helpers {

void AutoBasicRotation::Fields(Engine::FieldVisitor& v) {
    v.Field("rotateVector", &AutoBasicRotation::rotateVector);
    v.Field("rotateSpace", &AutoBasicRotation::rotateSpace);
}

// Every coin on the road spins all the time, so a frame's turn is cheap: the step's rotation is built only
// when the frame time changes, and a turn about the world's axes is expressed once in the parent's frame
// (inverse(parent) * step * parent), which stays put while the parent does, so each frame is one product
// with the local rotation and no world matrix.
void AutoBasicRotation::Update() {
    const Engine::Vector3 step = rotateVector * Engine::Time::DeltaTime();
    Engine::Transform& t = transform();
    const bool world = rotateSpace == SpaceEnum::World;
    const Engine::Quaternion parent = world && t.Parent() ? t.Parent()->Rotation() : Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    if (step != _lastStep || parent != _lastParent || !_spinReady) {
        _lastStep = step;
        _lastParent = parent;
        _spinReady = true;
        const Engine::Quaternion turn = Engine::Math::Euler(step);
        _spin = world ? glm::inverse(parent) * turn * parent : turn;
    }
    t.SetLocalRotation(world ? _spin * t.LocalRotation() : t.LocalRotation() * _spin);
}

ORVANE_REGISTER_COMPONENT(AutoBasicRotation)

}  // namespace OrvaneCore::Helpers
