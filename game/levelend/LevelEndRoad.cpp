/*
 * Tints, places and stretches one piece of the bonus road.
 */
#include "game/levelend/LevelEndRoad.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace OrvaneGame::LevelEnd {

ORVANE_REGISTER_COMPONENT(LevelEndRoad)

void LevelEndRoad::Fields(Engine::FieldVisitor& v) { v.Field("myRenderer", &LevelEndRoad::myRenderer); }

void LevelEndRoad::Initialize(const Engine::Vector3& position, const Engine::Color& color, float scale) {
    if (Engine::MeshRenderer* r = myRenderer.Get()) r->SetColor(color);
    transform().SetPosition(position);
    // X and Y stay at 1, so the stretch changes the length alone: a scale of 5 makes the two-unit
    // model ten units long.
    transform().SetLocalScale(Engine::Vector3(1.0f, 1.0f, scale));
}

}  // namespace OrvaneGame::LevelEnd
