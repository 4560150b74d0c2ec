// One joint of a jointed arm model: follows a target height and depth smoothly, or eases into a hit pose.
// Arm models that are built of segments drive them; the plain arms of the game do not.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
class Transform;
}

namespace Game::Scripts::InGame::ArmSystem {

class ArmSegment final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // initYPos, initZPos

    void Init();
    void SetFollowArmSegment(ArmSegment* segment) { _followArmSegment.Reset(segment); }
    void SetLookAtArmSegment(ArmSegment* segment) { _lookAtArmSegment.Reset(segment); }
    ArmSegment* FollowArmSegment() const { return _followArmSegment.Get(); }
    ArmSegment* LookAtArmSegment() const { return _lookAtArmSegment.Get(); }

    // Moves Y and Z towards CurrentYPos and CurrentZPos by the frame time times the given rates.
    void LerpLookAndFollow(float transitionMultY, float transitionMultZ);
    // Local position (0, e × targetY, e × targetZ) with e the circular ease-in of hitTimer / hitDuration.
    void HitLerp(float targetY, float targetZ, float hitTimer, float hitDuration);
    void SetLookAndFollow();

    float CurrentZPos = 0.0f;
    float CurrentYPos = 0.0f;
    float ScaleMult = 1.0f;
    bool GiveRot = false;

    float initYPos = 0.0f;
    float initZPos = 0.0f;

private:
    Engine::Transform& Own();

    Engine::Ref<ArmSegment> _followArmSegment;
    Engine::Ref<ArmSegment> _lookAtArmSegment;
    Engine::Ref<Engine::Transform> _transform;
};

}  // namespace Game::Scripts::InGame::ArmSystem
