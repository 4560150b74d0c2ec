// A player detector that can also tell when the figure comes close to it, or has left it far behind,
// measured along the road. The checks run only once asked for (Initialize) and each fires once.
#pragma once
#include <vector>

#include "engine/core/Events.hpp"
#include "game/player/detectors/PlayerDetector.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneGame::LevelEnd {

class LevelEndPlayerDetector final : public Game::Scripts::InGame::Utility::PlayerDetector {
public:
    static void Fields(Engine::FieldVisitor& v);

    // Takes the detector's own road distance and starts the checks that are switched on.
    void Initialize();
    void CheckBeforeInteraction();
    void CheckFarAwayInteraction();

    void Update() override;

    bool IsBeforeInteractionCompleted() const { return _isBeforeInteractionCompleted; }
    bool IsFarAwayInteractionCompleted() const { return _isFarAwayInteractionCompleted; }

    Engine::EventList<> OnBeforeInteraction;
    Engine::EventList<> OnFarAwayInteraction;

    bool checkBeforeInteraction = false;
    float distanceToEnableBeforeInteraction = 0.0f;
    bool checkFarAwayInteraction = false;
    float distanceToEnableFarAwayInteraction = 0.0f;

private:
    using DetectorUpdate = void (LevelEndPlayerDetector::*)();
    void RemoveCheck(DetectorUpdate check);

    bool _isBeforeInteractionCompleted = false;
    bool _isFarAwayInteractionCompleted = false;
    float _myDistance = 0.0f;
    std::vector<DetectorUpdate> _detectorUpdateFunc;
};

}  // namespace OrvaneGame::LevelEnd
