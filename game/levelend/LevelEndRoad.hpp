// One coloured piece of the bonus section's road. Its model runs back from its origin along -Z, two units
// long before scaling, so a piece placed at a wall and stretched to half the spacing fills the road from
// the wall before it up to this one.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
class MeshRenderer;
}  // namespace Engine

namespace OrvaneGame::LevelEnd {

class LevelEndRoad final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // myRenderer

    void Initialize(const Engine::Vector3& position, const Engine::Color& color, float scale);

    Engine::Ref<Engine::MeshRenderer> myRenderer;
};

}  // namespace OrvaneGame::LevelEnd
