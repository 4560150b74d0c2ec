#include "framework/helpers/AutoBasicRotation.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace OrvaneCore::Helpers {

void AutoBasicRotation::Fields(Engine::FieldVisitor& v) {
    v.Field("rotateVector", &AutoBasicRotation::rotateVector);
    v.Field("rotateSpace", &AutoBasicRotation::rotateSpace);
}

void AutoBasicRotation::Update() {
    const Engine::Vector3 step = rotateVector * Engine::Time::DeltaTime();
    // Frames mostly last as long as the one before, so the step's rotation is built only when it changes.
    if (step != _lastStep) {
        _lastStep = step;
        _stepRotation = Engine::Math::Euler(step);
    }
    transform().Rotate(_stepRotation, rotateSpace == SpaceEnum::World ? Engine::Space::World : Engine::Space::Self);
}

ORVANE_REGISTER_COMPONENT(AutoBasicRotation)

}  // namespace OrvaneCore::Helpers
