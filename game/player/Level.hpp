// The level object: the root of one level's road and everything on it. The first tap outside the interface
// starts the run; the level reports its win and fail through LevelMono.
#pragma once
#include "game/flow/LevelMono.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneGame::InGame {

class Level : public Managers::LevelMono {
public:
    static void Fields(Engine::FieldVisitor& v);

    void Awake() override;
    void Update() override;

    float HandHitValue() const { return handHitValue; }
    bool GiveHitEffect() const { return _giveHitEffect; }
    void SetGiveHitEffect(bool v) { _giveHitEffect = v; }
    bool HasObject() const { return _hasObject; }
    void SetHasObject(bool v) { _hasObject = v; }
    bool HasBreakablePlane() const { return _hasBreakablePlane; }
    void SetHasBreakablePlane(bool v) { _hasBreakablePlane = v; }

    float handHitValue = 0.0f;   // 0 reads as 1

private:
    bool _giveHitEffect = true;
    bool _hasObject = false;
    bool _hasBreakablePlane = false;
};

}  // namespace OrvaneGame::InGame
