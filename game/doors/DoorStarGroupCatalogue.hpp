// The star rows a star door can carry: templates of star groups. A door asks for a row by its length and
// gets the first template of exactly that many stars, else the last one, so a catalogue of one row always
// gives that row.
#pragma once
#include <vector>

#include "engine/content/Asset.hpp"
#include "engine/content/TemplateRef.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace OrvaneGame::InGame::Interactable::DoorSystem {

class DoorStarGroup;

class DoorStarGroupCatalogue final : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v);   // doorStarGroupList
    // Counts the stars of every row (by building each template once, without creating it in a scene).
    void OnValidate(Engine::LoadContext& ctx);

    // nullptr only for an empty catalogue (which loading refuses).
    const Engine::TemplateRef<DoorStarGroup>* GetStarGroup(int starCount) const;
    // Stars in row `index` of the list, as counted at load.
    int StarCountOf(size_t index) const { return index < _starCounts.size() ? _starCounts[index] : 0; }
    int LongestRow() const;

    std::vector<Engine::TemplateRef<DoorStarGroup>> doorStarGroupList;

private:
    std::vector<int> _starCounts;
};

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
