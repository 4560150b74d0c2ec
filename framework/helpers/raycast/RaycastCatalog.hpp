// The kinds of world touch a game uses (designer data), and a map from each kind's name to it. The raycast
// manager works on its own copy, whose items hold the hit buffers and the touched objects.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.hpp"
#include "framework/helpers/SerializedDictionary.hpp"
#include "framework/helpers/raycast/RaycastItem.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace OrvaneCore::Essential::RaycastSystem {

class RaycastCatalog final : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v);   // raycastItemList
    // Item names must be unique (the map is keyed by them); radii finite and not negative; capacities at
    // least 1.
    void OnValidate(Engine::LoadContext& ctx);

    // A new hit buffer and no touched object for every item, then the name map rebuilt in list order.
    void Initialize();
    void SyncDict();
    // A fresh copy of the authored asset, sharing nothing it could change.
    std::shared_ptr<RaycastCatalog> GetClone() const;

    std::vector<RaycastItem>& RaycastItemList() { return raycastItemList; }
    const std::vector<RaycastItem>& RaycastItemList() const { return raycastItemList; }
    // Name -> position in RaycastItemList.
    const Orvane::Variable::SerializedDictionary<std::string, size_t>& RaycastItemDict() const { return raycastItemDict; }
    // The item of that name, nullptr when there is none.
    RaycastItem* Find(const std::string& name);

    std::vector<RaycastItem> raycastItemList;

private:
    Orvane::Variable::SerializedDictionary<std::string, size_t> raycastItemDict;
};

}  // namespace OrvaneCore::Essential::RaycastSystem
