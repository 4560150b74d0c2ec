// Marks an object that stops world touches: whatever lies behind it, whatever its order, is not touched.
// Objects in front of it still are. It reacts to nothing itself.
#pragma once
#include "framework/helpers/raycast/RaycastableComponent.hpp"

namespace OrvaneCore::Essential::RaycastSystem {

class IgnoreRaycast final : public RaycastableComponent {
public:
    IgnoreRaycast();

    void RaycastStartTouch(const Engine::Vector3&) override {}
    void RaycastPerformingTouch(const Engine::Vector3&) override {}
    void RaycastEndTouch(const Engine::Vector3&) override {}
};

}  // namespace OrvaneCore::Essential::RaycastSystem
