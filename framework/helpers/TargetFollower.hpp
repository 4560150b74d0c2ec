// Makes an object copy a target's position on chosen axes, in the update phase of choice, optionally keeping
// the distance it had to the target when it was created.
#pragma once
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/content/EnumNames.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "framework/core/UpdateTypes.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneCore::Helpers {

class TargetFollower : public Engine::Component {
public:
    // Does the following in its own update phase; added by the TargetFollower to the same object.
    class UpdateFollowerBase : public Engine::Component {
    public:
        void Init(TargetFollower& targetFollower);
        // Copies the target's position on the followed axes; nothing before Init, without a target, or once
        // the target was destroyed.
        void Follow();
        bool IsInitialized() const { return _isInitialized; }

    protected:
        UpdateFollowerBase() = default;

    private:
        Engine::Ref<TargetFollower> _targetFollower;
        bool _isInitialized = false;
        Engine::Ref<Engine::Transform> _target;
        bool _keepOffset = false;
        Engine::Vector3 _offset{0.0f};
        bool _followX = false;
        bool _followY = false;
        bool _followZ = false;
    };
    class NormalUpdateFollower final : public UpdateFollowerBase {
    public:
        void Update() override { Follow(); }
    };
    class FixedUpdateFollower final : public UpdateFollowerBase {
    public:
        void FixedUpdate() override { Follow(); }
    };
    class LateUpdateFollower final : public UpdateFollowerBase {
    public:
        void LateUpdate() override { Follow(); }
    };

    static void Fields(Engine::FieldVisitor& v);

    // Takes the offset to the target and adds the follower of `updateType` (none for Empty). Throws
    // std::out_of_range for a value outside the enumeration.
    void Awake() override;

    // Target position minus own position, taken when created.
    const Engine::Vector3& Offset() const { return _offset; }

    Engine::Ref<Engine::Transform> target;
    Utility::UpdateType updateType = Utility::UpdateType::Normal;
    bool keepOffset = false;
    bool followX = false;
    bool followY = false;
    bool followZ = false;

private:
    Engine::Vector3 _offset{0.0f};
};

}  // namespace OrvaneCore::Helpers
