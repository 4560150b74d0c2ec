// Direction tests between two objects: is the target in front of me, is it to my side.
// The transform forms read position and axes from the transforms; the vector forms take them directly.
#pragma once
#include <functional>

#include "engine/core/Math.hpp"

namespace Engine {
class Transform;
}

class DotHelper {
public:
    // Where the optional debug line of CheckInFront goes; nothing is drawn while none is set.
    using LineDrawer = std::function<void(const Engine::Vector3& from, const Engine::Vector3& to, const Engine::Color&)>;
    static void SetLineDrawer(LineDrawer drawer);

    // True when the target is in front of (or level with) `you`. With canLogLine a debug line runs from you to
    // the target, green when in front and red otherwise.
    static bool CheckInFront(const Engine::Transform& you, const Engine::Transform& target, bool canLogLine);
    static bool CheckInFront(const Engine::Vector3& youPosition, const Engine::Vector3& youForward,
                             const Engine::Vector3& targetPosition, bool canLogLine = false);

    // dot(cross(forward, toTarget), up) > 0. Despite the name, in the engine's left-handed axes (+x right,
    // +y up, +z forward) this holds for a target on the RIGHT-hand side of `you`; callers rely on that sign.
    static bool CheckInLeft(const Engine::Transform& you, const Engine::Transform& target);
    static bool CheckInLeft(const Engine::Vector3& youPosition, const Engine::Vector3& youForward,
                            const Engine::Vector3& youUp, const Engine::Vector3& targetPosition);
};
