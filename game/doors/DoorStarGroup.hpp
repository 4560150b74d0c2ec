// A row of stars on a star door: gives each star its fill limit and value by its place, and keeps track of
// the star being filled, which moves along the row as stars light.
#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
struct Material;
}  // namespace Engine

namespace OrvaneGame::InGame::Interactable::DoorSystem {

class DoorStar;
class StarValueCatalogue;

class DoorStarGroup final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // doorStarList

    void Init(const StarValueCatalogue& starValueCatalogue, const Engine::Material& mat);
    // Lights the first `starCount` stars (at most the whole row).
    void ActivateStarts(int starCount);
    void SetMaterial(const Engine::Material& mat);

    const std::vector<Engine::Ref<DoorStar>>& DoorStarList() const { return doorStarList; }
    int StarCount() const { return _starCount; }
    DoorStar* CurrentDoorStar() const { return _currentDoorStar.Get(); }
    bool AllFilled() const;

    std::vector<Engine::Ref<DoorStar>> doorStarList;

private:
    int _starCount = 0;
    Engine::Ref<DoorStar> _currentDoorStar;
    std::vector<Engine::Connection> _advance;
};

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
