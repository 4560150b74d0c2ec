// What each star of a star door's row takes to fill and what it adds, by its place in the row. Both lists
// must reach as far as the longest row of the door's layouts (the door checks it at load).
#pragma once
#include <vector>

#include "engine/content/Asset.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace OrvaneGame::InGame::Interactable::DoorSystem {

class StarValueCatalogue final : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v);   // fillValueLimit, upgradeValue
    void OnValidate(Engine::LoadContext& ctx);

    const std::vector<float>& FillValueLimit() const { return fillValueLimit; }
    const std::vector<float>& UpgradeValue() const { return upgradeValue; }

    std::vector<float> fillValueLimit;
    std::vector<float> upgradeValue;
};

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
