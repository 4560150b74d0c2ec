// The best-distance sign: it stands where the player got to last time, and once the figure passes it in the
// bonus section it runs a little ahead of the figure until the end of the section.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneGame::LevelEnd {

class LevelEndPlayerDetector;

class LevelEndHighScore final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // playerDetector, offset

    // Starts tracking the figure from the section start; shows the sign.
    void Initialize(bool isDefault, const Engine::Vector3& startDistance);
    void SetDistance(const Engine::Vector3& position);

    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float d) { _maxDistance = d; }
    bool IsFollowing() const { return _openFollow; }

    void Update() override;

    Engine::Ref<LevelEndPlayerDetector> playerDetector;   // optional
    float offset = 3.0f;                                  // how far ahead of the figure it runs

private:
    float _maxDistance = 9999.0f;
    bool _openFollow = false;
    bool _bonusStart = false;
    bool _isDefault = false;
    Engine::Vector3 _startDistance{0.0f};
};

}  // namespace OrvaneGame::LevelEnd
