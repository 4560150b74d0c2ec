// Spins an object at a constant angular speed, about its own axes or the world's.
#pragma once
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/content/EnumNames.hpp"
#include "engine/core/Math.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneCore::Helpers {

enum class SpaceEnum : int32_t { Local = 0, World = 1 };

class AutoBasicRotation : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);

    void Update() override;

    Engine::Vector3 rotateVector{0.0f};  // degrees per second about x, y, z
    SpaceEnum rotateSpace = SpaceEnum::Local;

private:
    // The turn of one frame in the local frame, for the step and parent rotation it was built for.
    Engine::Vector3 _lastStep{0.0f};
    Engine::Quaternion _lastParent{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Quaternion _spin{1.0f, 0.0f, 0.0f, 0.0f};
    bool _spinReady = false;
};

}  // namespace OrvaneCore::Helpers

ORVANE_ENUM_NAMES(OrvaneCore::Helpers::SpaceEnum, {OrvaneCore::Helpers::SpaceEnum::Local, "Local"},
                  {OrvaneCore::Helpers::SpaceEnum::World, "World"})
