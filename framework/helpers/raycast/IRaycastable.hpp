// What a scene object implements to be touched in the 3-D world: an order that decides between objects
// under one touch, and the press, hold and release of the touch that picked it. Raycastables register in
// the object registry under this interface, so the raycast manager turns a hit collider into one of them
// with one lookup.
#pragma once
#include "engine/core/Math.hpp"
#include "framework/helpers/IOrvaneObject.hpp"

namespace OrvaneCore::Essential::RaycastSystem {

class IRaycastable : public OrvaneCore::Helpers::IOrvaneObject {
public:
    // Higher orders win a touch; RaycastManager::RaycastIgnoreOrder marks an object that blocks the touch
    // for itself and everything behind it.
    virtual int RaycastOrder() const = 0;
    virtual void SetRaycastOrder(int order) = 0;

    // mousePos is the pointer's screen position (pixels, origin top-left, y down).
    virtual void RaycastStartTouch(const Engine::Vector3& mousePos) = 0;
    virtual void RaycastPerformingTouch(const Engine::Vector3& mousePos) = 0;
    virtual void RaycastEndTouch(const Engine::Vector3& mousePos) = 0;
};

}  // namespace OrvaneCore::Essential::RaycastSystem
