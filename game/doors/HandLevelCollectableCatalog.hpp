// What the holes spill: the experience a pick-up carries on each kind of ground, and the pick-up templates
// to draw from by how many a hole spills (one list for ground holes, one for breakable planes). Missing
// keys fall back: a plane type to Tile, a count to 1 (up to 10) or 10 (above).
#pragma once
#include <vector>

#include "engine/content/Asset.hpp"
#include "engine/content/TemplateRef.hpp"
#include "framework/helpers/SerializedDictionary.hpp"
#include "game/arms/PlaneType.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace Game::Scripts::InGame::HandLevelSystem {

class HandLevelCollectable;

// The pick-ups one hole may spill, drawn at random; an empty list spills nothing.
struct CollectableList {
    std::vector<Engine::TemplateRef<HandLevelCollectable>> handLevelCollectables;
};

class HandLevelCollectableCatalog final : public Engine::Asset {
public:
    using PlaneType = Game::Scripts::InGame::Player::PlaneType;

    // handLevelCollectableTemplateDict, handCapacityCollectable, handCapacitySpecialCollectable
    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    // The experience one pick-up carries off a breakable plane of `planeType`; 0 without even a Tile entry.
    float GetCollectableXP(PlaneType planeType) const;
    // The lists for `count` pick-ups; nullptr when neither the count nor its fallback has an entry.
    const CollectableList* GetCollectableList(int count) const;
    const CollectableList* GetSpecialCollectableList(int count) const;

    Orvane::Variable::SerializedDictionary<PlaneType, float> handLevelCollectableTemplateDict;
    Orvane::Variable::SerializedDictionary<int, CollectableList> handCapacityCollectable;
    Orvane::Variable::SerializedDictionary<int, CollectableList> handCapacitySpecialCollectable;
};

}  // namespace Game::Scripts::InGame::HandLevelSystem
