/*
 * Tilts a transform by its own sideways motion: the same target is both measured and turned. Each
 * Update compares its world X with the value kept from the frame before, picks a lean and a speed,
 * and eases toward them.
 */
#include "game/arms/SwerveToRotate.hpp"

#include <cmath>
#include <utility>

#include "engine/content/Registration.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace Game::Scripts::InGame::Utility {

ORVANE_REGISTER_COMPONENT(SwerveToRotate)

void SwerveToRotate::Fields(Engine::FieldVisitor& v) {
    v.Field("rightAngle", &SwerveToRotate::rightAngle);
    v.Field("leftAngle", &SwerveToRotate::leftAngle);
    v.Field("targetTransform", &SwerveToRotate::targetTransform);
    v.Field("rotateSpeed", &SwerveToRotate::rotateSpeed);
    v.Field("rotateToZeroSpeed", &SwerveToRotate::rotateToZeroSpeed);
    v.Field("threshold", &SwerveToRotate::threshold);
}

void SwerveToRotate::Awake() {
    // Without this start value the first frame would take the distance from zero as a swerve.
    if (Engine::Transform* target = targetTransform.Get()) _oldPosX = target->Position().x;
}

void SwerveToRotate::SwitchAngles() { std::swap(rightAngle, leftAngle); }

void SwerveToRotate::Update() {
    Engine::Transform* target = targetTransform.Get();
    if (!target) return;
    const float dt = Engine::Time::DeltaTime();
    const float x = target->Position().x;
    const float diff = x - _oldPosX;
    const Engine::Vector3 euler = target->LocalEulerAngles();
    float angle = 0.0f;
    float speed = rotateToZeroSpeed;
    // The second test matters when threshold is 0, where standing still would otherwise pass as
    // movement.
    if (std::fabs(diff) >= threshold && diff != 0.0f) {
        angle = diff < 0.0f ? leftAngle : rightAngle;
        // An angle of -20 becomes 340, the same orientation.
        if (angle < 0.0f) angle += 360.0f;
        speed = rotateSpeed;
    }
    // Covers a fraction of the remaining turn: 0.02 s at speed 5 gives 10 percent.
    target->SetLocalRotation(Engine::Math::Lerp(target->LocalRotation(), Engine::Math::Euler(euler.x, euler.y, angle), dt * speed));
    _oldPosX = x;
}

}  // namespace Game::Scripts::InGame::Utility
