#include "game/player/detectors/LevelEndPlayerDetector.hpp"

#include <algorithm>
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
}

void LevelEndPlayerDetector::Update() {
    if (_detectorUpdateFunc.empty()) return;
    // A copy: a check removes itself while the list is walked.
    const std::vector<DetectorUpdate> checks = _detectorUpdateFunc;
    for (DetectorUpdate check : checks) (this->*check)();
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
