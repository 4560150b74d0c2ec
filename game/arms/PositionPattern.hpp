// A layout tool for designers: lines the children of its object up in a row, each `offset` from the last.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Engine {
class FieldVisitor;
}

namespace Game::Scripts::InGame::Utility {

class PositionPattern final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // offset

    // Child 0 stays; child k goes to child 0's world position + k × offset.
    void Set();

    Engine::Vector3 offset{0.0f};
};

}  // namespace Game::Scripts::InGame::Utility
