// A breakable floor plane: a rectangle of the road, `width` across (centred) and `length` forward from its
// origin, made of one material. Every slap that lands strictly inside it while no target is in range digs
// a plane hole there instead of a ground hole; the hole spills pick-ups worth the plane's own amount or, by
// default, what the pick-up catalog gives for the material. The plane itself stays.
#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "framework/helpers/SerializedDictionary.hpp"
#include "game/arms/PlaneType.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
class MeshRenderer;
class Transform;
}  // namespace Engine
namespace OrvaneCore::AudioSystem {
class SfxData;
}
namespace OrvaneGame::InGame {
class Level;
}
namespace Game::Scripts::InGame::HandLevelSystem {
class BreakableMaterialCatalog;
}
namespace Game::Scripts::InGame::HandSystem {
class Hand;
}

namespace Game::Scripts::InGame::Player {

class HoleCatalog;

class BreakablePlane final : public Engine::Component {
public:
    using SoundTable = Orvane::Variable::SerializedDictionary<PlaneType, std::shared_ptr<OrvaneCore::AudioSystem::SfxData>>;

    // planeType, overrideXP, xpPerPiece, length, width, planeColorCatalog, holeCatalog, mRenderer, plane,
    // breakableTypeSoundDict
    static void Fields(Engine::FieldVisitor& v);
    // A plane needs a hole catalog, a positive size and, for its look, a renderer.
    void OnValidate(Engine::LoadContext& ctx);

    // Takes its look from the catalog and its size: the material of its kind, the checker tiling and the
    // visible plane stretched over the rectangle.
    void Awake() override;
    // Listens to the level's slaps while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // A slap at `pos` (on the ground): digs a plane hole when strictly inside and no target is in range.
    void CheckInsidePlane(const Engine::Vector3& pos, HandSystem::Hand& hand);
    // Strictly inside the rectangle; a slap on the edge is outside.
    bool IsInside(const Engine::Vector3& pos) const;

    // The renderer's material becomes the catalog's material for the plane's kind.
    void ChangePlaneColor();
    // The material's checker tiling follows the size: (width × 0.5, length × 0.5) cells.
    void ChangeMaterialTiling();

    PlaneType planeType = PlaneType::Tile;
    bool overrideXP = false;
    float xpPerPiece = 1.0f;
    float length = 10.0f;
    float width = 4.0f;
    std::shared_ptr<HandLevelSystem::BreakableMaterialCatalog> planeColorCatalog;
    std::shared_ptr<HoleCatalog> holeCatalog;
    Engine::Ref<Engine::MeshRenderer> mRenderer;
    Engine::Ref<Engine::Transform> plane;   // a unit box stretched over the rectangle
    SoundTable breakableTypeSoundDict;

private:
    // The visible plane covers exactly the rectangle that catches slaps.
    void FitPlaneToSize();

    Engine::Ref<Engine::Transform> _transform;
    Engine::Ref<OrvaneGame::InGame::Level> _gameLevel;
    Engine::Connection _handHit;
};

}  // namespace Game::Scripts::InGame::Player
