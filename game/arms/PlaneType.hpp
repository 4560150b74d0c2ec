// Kinds of ground a hand can slap: the plain road (Tile) and the materials of breakable floor planes.
#pragma once
#include <cstdint>

#include "engine/content/EnumNames.hpp"

namespace Game::Scripts::InGame::Player {

enum class PlaneType : int32_t { Tile = 0, Wood = 1, Glass = 2, HardWood = 3, Stone = 4, Obsidian = 5, Metal = 6 };

}  // namespace Game::Scripts::InGame::Player

ORVANE_ENUM_NAMES(Game::Scripts::InGame::Player::PlaneType, {Game::Scripts::InGame::Player::PlaneType::Tile, "Tile"},
                  {Game::Scripts::InGame::Player::PlaneType::Wood, "Wood"},
                  {Game::Scripts::InGame::Player::PlaneType::Glass, "Glass"},
                  {Game::Scripts::InGame::Player::PlaneType::HardWood, "HardWood"},
                  {Game::Scripts::InGame::Player::PlaneType::Stone, "Stone"},
                  {Game::Scripts::InGame::Player::PlaneType::Obsidian, "Obsidian"},
                  {Game::Scripts::InGame::Player::PlaneType::Metal, "Metal"})
