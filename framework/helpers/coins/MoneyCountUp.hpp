// The money counter of the result panel: when the panel shows, the number rolls up from what the player had
// before the level to what they have now, over about a second, with a coin tick as it climbs, so the
// level's takings visibly pour into the total. The roll runs on real time: it does not wait on the game's
// time scale.
#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Tween.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
namespace UI {
class Text;
}
}  // namespace Engine
namespace OrvaneCore::AudioSystem {
class SfxData;
}
namespace OrvaneCore::EventSystemHandler {
class FloatVariable;
}

namespace OrvaneCore::Essential {

class MoneyCountUp final : public Engine::Component {
public:
    // label, gameScore, levelScore, duration, tickInterval, tickSfx
    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    void OnEnable() override;
    void OnDisable() override;

    Engine::Ref<Engine::UI::Text> label;
    std::shared_ptr<EventSystemHandler::FloatVariable> gameScore;    // the total, already including the level
    std::shared_ptr<EventSystemHandler::FloatVariable> levelScore;   // what this level earned
    float duration = 1.0f;        // seconds of the roll
    float tickInterval = 0.06f;   // seconds between ticks, at least
    std::shared_ptr<AudioSystem::SfxData> tickSfx;   // optional

private:
    void Show(float amount, bool exact);

    Engine::Tween _roll;
    float _shown = 0.0f;
    float _lastTick = 0.0f;
};

}  // namespace OrvaneCore::Essential
