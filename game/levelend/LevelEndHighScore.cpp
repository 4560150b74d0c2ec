/*
 * Moves the best-distance sign through two phases. Until Initialize has run, Update does nothing;
 * after that the sign waits at its place until the player's distance exceeds its own Z, and from
 * then on it is carried ahead of the player.
 */
#include "game/levelend/LevelEndHighScore.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "game/player/PlayerManager.hpp"
#include "game/player/detectors/LevelEndPlayerDetector.hpp"

namespace OrvaneGame::LevelEnd {

ORVANE_REGISTER_COMPONENT(LevelEndHighScore)

void LevelEndHighScore::Fields(Engine::FieldVisitor& v) {
    v.Field("playerDetector", &LevelEndHighScore::playerDetector);
    v.Field("offset", &LevelEndHighScore::offset);
}

void LevelEndHighScore::Initialize(bool isDefault, const Engine::Vector3& startDistance) {
    _isDefault = isDefault;
    _startDistance = startDistance;
    _bonusStart = true;
    gameObject().SetActive(true);
}

void LevelEndHighScore::SetDistance(const Engine::Vector3& position) { transform().SetPosition(position); }

void LevelEndHighScore::Update() {
    if (!_bonusStart) return;
    // The live player, looked up each frame: the one of the section's start may be gone.
    const Player::PlayerManager* player = Player::PlayerManager::Instance();
    if (!player) return;
    const float d = player->CurrentDistance();
    if (!_openFollow) {
        // The comparison is strict: a player level with the sign has not passed it yet.
        if (!(d > transform().Position().z)) return;
        _openFollow = true;
    }
    // With a start at Z 100 and a maximum of 50, the sign stops moving once the player is beyond
    // 150. The default kind has no such limit.
    if (!_isDefault && d > _startDistance.z + _maxDistance) return;   // the section's end: it stays there
    transform().SetPosition(Engine::Vector3(_startDistance.x, _startDistance.y, d + offset));
}

}  // namespace OrvaneGame::LevelEnd
