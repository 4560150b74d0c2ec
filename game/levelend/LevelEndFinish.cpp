/*
 * Sets up the end of the bonus section and reports when the player gets there. Initialize moves it
 * into place, shows either the plain object or one podium from the list, and hooks the player
 * detector. The trigger then runs BonusEndEnter, which raises OnLevelEndFinishEnter with this
 * finish, so a listener can ask it for ActivePodium. Initialize has to run before that, since it
 * both picks the podium and makes the connection.
 */
#include "game/levelend/LevelEndFinish.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "framework/core/Singleton.hpp"
#include "game/flow/GameManager.hpp"
#include "game/levelend/LevelEndEffects.hpp"
#include "game/levelend/LevelEndPodium.hpp"
#include "game/player/detectors/LevelEndPlayerDetector.hpp"

namespace OrvaneGame::LevelEnd {

ORVANE_REGISTER_COMPONENT(LevelEndFinish)

void LevelEndFinish::Fields(Engine::FieldVisitor& v) {
    v.Field("playerDetection", &LevelEndFinish::playerDetection);
    v.Field("highScoreParticleList", &LevelEndFinish::highScoreParticleList);
    v.Field("defaultObject", &LevelEndFinish::defaultObject);
    v.Field("alternativeObjectList", &LevelEndFinish::alternativeObjectList);
    v.Field("alternativeBonusEndRendererList", &LevelEndFinish::alternativeBonusEndRendererList);
}

void LevelEndFinish::OnValidate(Engine::LoadContext& ctx) {
    if (!alternativeObjectList.empty()) return;
    auto scope = ctx.Enter("alternativeObjectList");
    ctx.Error("the finish has no podium: the bonus section picks one by its completion count");
}

void LevelEndFinish::Initialize(const Engine::Vector3& position, bool isDefault, const Engine::Color& color) {
    transform().SetPosition(position);
    auto showPodiums = [this](bool shown) {
        for (const auto& p : alternativeObjectList)
            if (LevelEndPodium* podium = p.Get()) podium->gameObject().SetActive(shown);
    };
    // The plain look picks no podium: on a finish set up this way from the start, ActivePodium
    // stays null.
    if (isDefault) {
        if (Engine::GameObject* d = defaultObject.Get()) d->SetActive(true);
        showPodiums(false);
    } else {
        if (Engine::GameObject* d = defaultObject.Get()) d->SetActive(false);
        // Hide them all first, so that the one picked below is the one left showing.
        showPodiums(false);
        // The looks take turns as sections are completed. The count comes from the save file, so a negative
        // one (a damaged file) still lands on a podium.
        const int count = static_cast<int>(alternativeObjectList.size());
        // Without a game manager the count stays 0, which gives the first podium.
        int completed = 0;
        if (auto gm = OrvaneCore::Managers::Singleton::Get<Managers::GameManager>())
            completed = gm->CoreSaveData().LevelEndCompleteCount;
        if (count > 0) {
            // The remainder keeps the sign of the count, so it is shifted up and reduced again.
            // With 3 podiums, 4 gives 1, while -1 gives -1, then 2.
            _activePodium = alternativeObjectList[static_cast<size_t>(((completed % count) + count) % count)];
            if (LevelEndPodium* podium = _activePodium.Get()) podium->gameObject().SetActive(true);
        }
        for (const auto& r : alternativeBonusEndRendererList)
            if (Engine::MeshRenderer* renderer = r.Get()) renderer->SetColor(color);
    }
    // Drops the connection of an earlier Initialize, so a second call does not report one arrival
    // twice.
    _enter.Disconnect();
    if (LevelEndPlayerDetector* d = playerDetection.Get())
        _enter = d->TriggerEnter.Add([this](Player::PlayerManager& p) { BonusEndEnter(p); });
}

void LevelEndFinish::PlayHighScoreParticle() { PlayWithChildren(highScoreParticleList); }

void LevelEndFinish::BonusEndEnter(Player::PlayerManager&) {
    // Set before the event, so listeners already see ReachedEnd as true.
    _reachedEnd = true;
    OnLevelEndFinishEnter.Raise(*this);
}

}  // namespace OrvaneGame::LevelEnd
