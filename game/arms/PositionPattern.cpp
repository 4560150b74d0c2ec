/*
 * Spaces child objects evenly in world space, measured from the first child.
 */
#include "game/arms/PositionPattern.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"

namespace Game::Scripts::InGame::Utility {

ORVANE_REGISTER_COMPONENT(PositionPattern)

void PositionPattern::Fields(Engine::FieldVisitor& v) { v.Field("offset", &PositionPattern::offset); }

void PositionPattern::Set() {
    Engine::Transform& t = transform();
    if (t.ChildCount() == 0) return;
    const Engine::Vector3 first = t.GetChild(0)->Position();
    // Measuring from child 0 avoids accumulated error: with child 0 at x = 1 and an offset of 2,
    // child 3 lands at x = 7.
    for (size_t k = 1; k < t.ChildCount(); ++k) t.GetChild(k)->SetPosition(first + static_cast<float>(k) * offset);
}

}  // namespace Game::Scripts::InGame::Utility
