// Makes the figure look alive: its legs swing and its body bobs in step with how fast it really moves,
// it leans back and stumbles while a knock-back drives it backwards, tucks its legs when a bump throws
// it up, and stands still when it stops. It reads only the figure's own motion (its world position
// from frame to frame), so every cause of a knock-back or a hop is shown the same way, and it plays the
// clips through the figure's Animator: states Run (scrubbed by the RunCycle parameter), Stand, Stagger
// and Hop.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Animator;
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace OrvaneGame::Player {

class FigureAnimation final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // animator, strideLength, hopSeconds
    void OnValidate(Engine::LoadContext& ctx);

    void Update() override;

    // Forward speeds (units/s) below which the figure counts as standing, and backwards beyond which it
    // counts as knocked back; the rise speed above which it counts as hopping.
    static constexpr float kMovingSpeed = 0.5f;
    static constexpr float kKnockedBackSpeed = -0.5f;
    static constexpr float kHopRiseSpeed = 2.0f;

    Engine::Ref<Engine::Animator> animator;
    float strideLength = 2.4f;   // world units run per whole leg cycle (two steps)
    float hopSeconds = 0.3f;     // how long the tucked pose of a hop is kept

private:
    bool _measured = false;
    Engine::Vector3 _lastPosition{0.0f};
    float _cycle = 0.0f;
    float _hopLeft = 0.0f;
    int _cycleParameter = -1;
};

}  // namespace OrvaneGame::Player
