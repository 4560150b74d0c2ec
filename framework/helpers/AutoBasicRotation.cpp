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
    transform().Rotate(step, rotateSpace == SpaceEnum::World ? Engine::Space::World : Engine::Space::Self);
}

ORVANE_REGISTER_COMPONENT(AutoBasicRotation)

}  // namespace OrvaneCore::Helpers
