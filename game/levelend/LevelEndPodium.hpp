// One look of the finish podium: where the figure lands after its jump, and the animation it plays then.
#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Animator;
class FieldVisitor;
class LoadContext;
class Transform;
}  // namespace Engine
namespace OrvaneCore::AudioSystem {
class SfxData;
}

namespace OrvaneGame::LevelEnd {

class LevelEndPodium final : public Engine::Component {
public:
    static constexpr const char* PodiumState = "Podium";

    static void Fields(Engine::FieldVisitor& v);   // myAnimator, podiumInteractionTransform, landingSfx
    void OnValidate(Engine::LoadContext& ctx);

    void PlayPodiumAnimation();
    // Where the figure stands: the authored spot, else the podium itself.
    Engine::Transform& PodiumInteractionTransform() const;

    Engine::Ref<Engine::Animator> myAnimator;   // optional
    Engine::Ref<Engine::Transform> podiumInteractionTransform;
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> landingSfx;   // optional: the figure lands on it
};

}  // namespace OrvaneGame::LevelEnd
