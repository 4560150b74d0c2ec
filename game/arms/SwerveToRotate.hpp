// Leans an object about its Z axis while the object it watches moves sideways, and straightens it again
// when the sideways motion stops.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
class Transform;
}

namespace Game::Scripts::InGame::Utility {

class SwerveToRotate final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);

    void SwitchAngles();

    void Awake() override;
    void Update() override;

    float rightAngle = 0.0f;   // degrees about Z while moving right
    float leftAngle = 0.0f;    // degrees about Z while moving left
    Engine::Ref<Engine::Transform> targetTransform;
    float rotateSpeed = 5.0f;
    float rotateToZeroSpeed = 5.0f;
    float threshold = 0.01f;   // sideways travel per frame below which the object straightens

private:
    float _oldPosX = 0.0f;
};

}  // namespace Game::Scripts::InGame::Utility
