#include "game/player/detectors/LevelEndPlayerDetector.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"

namespace OrvaneGame::LevelEnd {

using OrvaneGame::Player::PlayerManager;

ORVANE_REGISTER_COMPONENT(LevelEndPlayerDetector)

void LevelEndPlayerDetector::Fields(Engine::FieldVisitor& v) {
    v.Field("checkBeforeInteraction", &LevelEndPlayerDetector::checkBeforeInteraction);
    v.Field("distanceToEnableBeforeInteraction", &LevelEndPlayerDetector::distanceToEnableBeforeInteraction);
    v.Field("checkFarAwayInteraction", &LevelEndPlayerDetector::checkFarAwayInteraction);
    v.Field("distanceToEnableFarAwayInteraction", &LevelEndPlayerDetector::distanceToEnableFarAwayInteraction);
}

void LevelEndPlayerDetector::Initialize() {
    _myDistance = transform().Position().z;
    // Asking twice starts nothing twice.
    _detectorUpdateFunc.clear();
    if (checkBeforeInteraction && !_isBeforeInteractionCompleted)
        _detectorUpdateFunc.push_back(&LevelEndPlayerDetector::CheckBeforeInteraction);
    if (checkFarAwayInteraction && !_isFarAwayInteractionCompleted)
        _detectorUpdateFunc.push_back(&LevelEndPlayerDetector::CheckFarAwayInteraction);
    if (!_detectorUpdateFunc.empty()) WakeUpdates();
}

// Without checks the detector sleeps until Initialize starts some: the bonus section's many columns then
// cost nothing per frame.
void LevelEndPlayerDetector::Update() {
    if (_detectorUpdateFunc.empty()) {
        SleepUpdates();
        return;
    }
    // A copy: a check removes itself while the list is walked. There are at most two.
    std::array<DetectorUpdate, 2> checks{};
    const size_t n = std::min(_detectorUpdateFunc.size(), checks.size());
    std::copy_n(_detectorUpdateFunc.begin(), n, checks.begin());
    for (size_t i = 0; i < n; ++i) (this->*checks[i])();
}

void LevelEndPlayerDetector::CheckBeforeInteraction() {
    // The player is looked up when it is needed: the one that existed at Initialize may be gone.
    PlayerManager* player = PlayerManager::Instance();
    if (_isBeforeInteractionCompleted || !player) return;
    const float d = player->CurrentDistance();
    if (d <= _myDistance && std::fabs(_myDistance - d) < distanceToEnableBeforeInteraction) {
        _isBeforeInteractionCompleted = true;
        RemoveCheck(&LevelEndPlayerDetector::CheckBeforeInteraction);
        OnBeforeInteraction.Raise();
    }
}

void LevelEndPlayerDetector::CheckFarAwayInteraction() {
    PlayerManager* player = PlayerManager::Instance();
    if (_isFarAwayInteractionCompleted || !player) return;
    const float d = player->CurrentDistance();
    if (d > _myDistance && std::fabs(_myDistance - d) > distanceToEnableFarAwayInteraction) {
        _isFarAwayInteractionCompleted = true;
        RemoveCheck(&LevelEndPlayerDetector::CheckFarAwayInteraction);
        OnFarAwayInteraction.Raise();
    }
}

void LevelEndPlayerDetector::RemoveCheck(DetectorUpdate check) { std::erase(_detectorUpdateFunc, check); }

}  // namespace OrvaneGame::LevelEnd
