/*
 * Works out which side of an object a target lies on from the sign of a dot product. The transform
 * overloads read position and axes and pass them to the vector ones. Only the front test uses the
 * shared line drawer.
 */
#include "framework/helpers/DotHelper.hpp"

#include <utility>

#include "engine/core/Transform.hpp"

namespace {
// Built on first use, so a drawer can be set even during static initialisation.
DotHelper::LineDrawer& Drawer() {
    static DotHelper::LineDrawer drawer;
    return drawer;
}
}  // namespace

void DotHelper::SetLineDrawer(LineDrawer drawer) { Drawer() = std::move(drawer); }

bool DotHelper::CheckInFront(const Engine::Vector3& youPosition, const Engine::Vector3& youForward,
                             const Engine::Vector3& targetPosition, bool canLogLine) {
    // Only the sign counts, so youForward need not be normalised. A target at youPosition gives 0
    // and counts as in front.
    const bool inFront = glm::dot(youForward, targetPosition - youPosition) >= 0.0f;
    if (canLogLine && Drawer())
        Drawer()(youPosition, targetPosition, inFront ? Engine::Color(0, 1, 0, 1) : Engine::Color(1, 0, 0, 1));
    return inFront;
}

bool DotHelper::CheckInFront(const Engine::Transform& you, const Engine::Transform& target, bool canLogLine) {
    return CheckInFront(you.Position(), you.Forward(), target.Position(), canLogLine);
}

bool DotHelper::CheckInLeft(const Engine::Vector3& youPosition, const Engine::Vector3& youForward,
                            const Engine::Vector3& youUp, const Engine::Vector3& targetPosition) {
    return glm::dot(glm::cross(youForward, targetPosition - youPosition), youUp) > 0.0f;
}

bool DotHelper::CheckInLeft(const Engine::Transform& you, const Engine::Transform& target) {
    return CheckInLeft(you.Position(), you.Forward(), you.Up(), target.Position());
}
