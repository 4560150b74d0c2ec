// How much one hand counts when it hits a door: one, or the hand's damage.
#pragma once
#include <cstdint>

#include "engine/content/EnumNames.hpp"

namespace OrvaneGame::InGame::Interactable {

enum class BulletHitType : int32_t { HitCount = 0, BulletDamage = 1 };

}  // namespace OrvaneGame::InGame::Interactable

ORVANE_ENUM_NAMES(OrvaneGame::InGame::Interactable::BulletHitType,
                  {OrvaneGame::InGame::Interactable::BulletHitType::HitCount, "HitCount"},
                  {OrvaneGame::InGame::Interactable::BulletHitType::BulletDamage, "BulletDamage"})
