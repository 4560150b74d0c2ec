// The end of the bonus section: a podium (one of a few looks, taken in turn as the player completes
// sections) with its trigger. Reaching it is reported once to whoever listens.
#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
class GameObject;
class LoadContext;
class MeshRenderer;
class ParticleSystem;
}  // namespace Engine
namespace OrvaneGame::Player {
class PlayerManager;
}

namespace OrvaneGame::LevelEnd {

class LevelEndPlayerDetector;
class LevelEndPodium;

class LevelEndFinish final : public Engine::Component {
public:
    // playerDetection, highScoreParticleList, defaultObject, alternativeObjectList,
    // alternativeBonusEndRendererList
    static void Fields(Engine::FieldVisitor& v);
    // The section always shows a podium, and picks one by the completion count: at least one must exist.
    void OnValidate(Engine::LoadContext& ctx);

    // Moves the finish to `position`; the plain look, or the podium of this completion count tinted `color`.
    void Initialize(const Engine::Vector3& position, bool isDefault, const Engine::Color& color);
    void PlayHighScoreParticle();
    void BonusEndEnter(Player::PlayerManager& playerManager);

    LevelEndPodium* ActivePodium() const { return _activePodium.Get(); }
    bool ReachedEnd() const { return _reachedEnd; }
    void SetReachedEnd(bool reached) { _reachedEnd = reached; }

    Engine::EventList<LevelEndFinish&> OnLevelEndFinishEnter;

    Engine::Ref<LevelEndPlayerDetector> playerDetection;
    std::vector<Engine::Ref<Engine::ParticleSystem>> highScoreParticleList;
    Engine::Ref<Engine::GameObject> defaultObject;                         // optional
    std::vector<Engine::Ref<LevelEndPodium>> alternativeObjectList;
    std::vector<Engine::Ref<Engine::MeshRenderer>> alternativeBonusEndRendererList;

private:
    Engine::Ref<LevelEndPodium> _activePodium;
    bool _reachedEnd = false;
    Engine::Connection _enter;
};

}  // namespace OrvaneGame::LevelEnd
