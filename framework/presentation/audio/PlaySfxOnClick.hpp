// Gives an interface button its click: the sound asset plays (with its haptic pattern) every time the button
// on the same object is clicked. Buttons whose action has a sound of its own (an upgrade bought) go without.
#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "framework/presentation/audio/SfxData.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace OrvaneCore::AudioSystem {

class PlaySfxOnClick : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // sfx
    void OnValidate(Engine::LoadContext& ctx);
    void Awake() override;

    std::shared_ptr<SfxData> sfx;

private:
    Engine::Connection _click;
};

}  // namespace OrvaneCore::AudioSystem
