// The trigger volume of a capacity door that reports the capacity pieces entering it. A piece is found by
// the object its collider sits on; anything not registered as a piece is ignored.
#pragma once
#include "framework/helpers/detection/BaseDetector.hpp"
#include "game/doors/CapacityCollectable.hpp"

namespace Game::Scripts::InGame::CapacitySystem {

class CapacityCollectableDetector final
    : public OrvaneCore::Helpers::DetectionHelper::BaseDetector<CapacityCollectable> {};

}  // namespace Game::Scripts::InGame::CapacitySystem
