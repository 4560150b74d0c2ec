// What a door's value is about: the kind of upgrade its title names. The numbers are the stored values.
#pragma once
#include <cstdint>

#include "engine/content/EnumNames.hpp"

namespace OrvaneGame::InGame::Interactable::DoorSystem {

// Serves as the lookup key for a door's title and as the stored form of its kind. A new kind needs
// a number of its own: renumbering or reusing one would silently turn doors already stored under
// it into another kind.
enum class UpgradeType : int32_t {
    FireRate = 0,
    BulletDamage = 1,
    BulletRange = 2,
    BulletSpeed = 3,
    Spread = 4,
    Bounce = 5,
    GunCount = 6,
};

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem

// Pairs each enumerator with its text name. The list is written by hand, so a new kind must be
// added here too.
ORVANE_ENUM_NAMES(OrvaneGame::InGame::Interactable::DoorSystem::UpgradeType,
                  {OrvaneGame::InGame::Interactable::DoorSystem::UpgradeType::FireRate, "FireRate"},
                  {OrvaneGame::InGame::Interactable::DoorSystem::UpgradeType::BulletDamage, "BulletDamage"},
                  {OrvaneGame::InGame::Interactable::DoorSystem::UpgradeType::BulletRange, "BulletRange"},
                  {OrvaneGame::InGame::Interactable::DoorSystem::UpgradeType::BulletSpeed, "BulletSpeed"},
                  {OrvaneGame::InGame::Interactable::DoorSystem::UpgradeType::Spread, "Spread"},
                  {OrvaneGame::InGame::Interactable::DoorSystem::UpgradeType::Bounce, "Bounce"},
                  {OrvaneGame::InGame::Interactable::DoorSystem::UpgradeType::GunCount, "GunCount"})
