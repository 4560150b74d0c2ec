/*
 * Builds the section in one pass and then turns what the figure runs into into one of two endings.
 * GenerateBonus reads the settings copied by SetRemoteVariables, creates walls and road pieces,
 * and subscribes to the walls' hits; SetBonusEndObjects adds the finish and its own subscription.
 * From then on control arrives through those two events. Both handlers write to the same core save
 * data: the best distance places the sign, and the completion count picks the next wall table. The
 * win itself is reported later, through BonusEndAfter.
 */
#include "game/levelend/LevelEndTypeDefault.hpp"

#include <algorithm>

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/services/Log.hpp"
#include "framework/analytics/DefaultValueKeys.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/NumberText.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/ScoreManager.hpp"
#include "game/levelend/BonusWallValues.hpp"
#include "game/levelend/LevelEndFinish.hpp"
#include "game/levelend/LevelEndHighScore.hpp"
#include "game/levelend/LevelEndRoad.hpp"
#include "game/levelend/LevelEndWallBase.hpp"
#include "game/player/PlayerManager.hpp"

namespace OrvaneGame::LevelEnd {

using OrvaneCore::Analytics::DefaultValueKeys;
using OrvaneCore::Managers::Singleton;
using OrvaneCore::SaveSystem::CoreSaveData;

ORVANE_REGISTER_COMPONENT(LevelEndTypeDefault)

namespace {
constexpr float ColumnEndingDelay = 1.0f;   // seconds from the run into a column to the win
constexpr float FinishEndingDelay = 2.5f;   // seconds from the finish to the win: the podium jump plays

// Can come back empty when no game manager is registered, so each caller tests it before touching
// the save data.
Engine::Ref<Managers::GameManager> Game() { return Singleton::Get<Managers::GameManager>(); }
}  // namespace

void LevelEndTypeDefault::Fields(Engine::FieldVisitor& v) {
    LevelEndTypeBase::Fields(v);
    v.Field("bonusWallValuesList", &LevelEndTypeDefault::bonusWallValuesList);
}

// Reports each empty entry under its own index instead of stopping at the first. An entry left
// empty would reach GenerateBonus as a null table and the section would not be built.
void LevelEndTypeDefault::OnValidate(Engine::LoadContext& ctx) {
    LevelEndTypeBase::OnValidate(ctx);
    auto scope = ctx.Enter("bonusWallValuesList");
    if (bonusWallValuesList.empty()) ctx.Error("no wall table is set: the section's walls are built from one");
    for (size_t i = 0; i < bonusWallValuesList.size(); ++i) {
        if (bonusWallValuesList[i]) continue;
        auto entry = ctx.Enter(i);
        ctx.Error("an empty wall table");
    }
}

// Has to run before the walls are laid out: MaxWallCount starts at 0, and GenerateBonus refuses to
// build with that. StartOffset takes the same default as the spacing, so the first wall stands one
// full spacing past the start.
void LevelEndTypeDefault::SetRemoteVariables() {
    PlayerAdditionalSpeed = DefaultValueKeys::AlternativeBonusPlayerAdditionalSpeed;
    MaxWallCount = DefaultValueKeys::AlternativeBonusStartMaxWallCount;
    DistanceBetweenObjects = DefaultValueKeys::AlternativeBonusDistanceBetweenObjects;
    StartOffset = DefaultValueKeys::AlternativeBonusDistanceBetweenObjects;
    MoneyParticleCount = DefaultValueKeys::AlternativeBonusMoneyParticleCount;
    _alternativeBonusPodiumReward = DefaultValueKeys::AlternativeBonusPodiumReward;
}

const BonusWallValues* LevelEndTypeDefault::CurrentWallTable(int levelEndCompleteCount) const {
    if (bonusWallValuesList.empty()) return nullptr;
    // The count comes from the save file: a negative one (a damaged file) reads the first table.
    const int last = static_cast<int>(bonusWallValuesList.size()) - 1;
    // With three tables, counts 0, 1 and 2 read their own table, 7 reads index 2 and -1 reads
    // index 0.
    return bonusWallValuesList[static_cast<size_t>(std::clamp(levelEndCompleteCount, 0, last))].get();
}

float LevelEndTypeDefault::FinishDistance() const { return _podiumAdditionalDistance + WallsLength(); }

void LevelEndTypeDefault::GenerateBonus(const Engine::Vector3& start) {
    LevelEndTypeBase::GenerateBonus(start);
    const auto game = Game();
    // Without a game manager the first table is used, and the sign's set-up further down is
    // skipped.
    const BonusWallValues* table = CurrentWallTable(game ? game->CoreSaveData().LevelEndCompleteCount : 0);
    // Content validation keeps these out of shipped content; the settings table can still be changed in code.
    if (!table || table->dataList.empty() || MaxWallCount < 1 || !(DistanceBetweenObjects > 0.0f)) {
        Engine::Log::Error("The level-end section needs a wall table and at least one wall a positive distance apart "
                           "(walls: " + std::to_string(MaxWallCount) + ", distance: " +
                           OrvaneCore::Helpers::ToMessageText(DistanceBetweenObjects) + "); it is not built.");
        gameObject().SetActive(false);   // no finish or sign left standing at the road's end
        return;
    }
    Engine::Scene& scene = gameObject().scene();
    _wallHits.clear();
    for (int i = 0; i < MaxWallCount; ++i) {
        const BonusWallValues::BonusWallData& d = table->GetValue(i);
        // The table's hardness becomes the wall's number, which the wall later compares with the
        // player's level before it opens its pieces. BonusCount and _reward are members, so after
        // the loop they hold the last wall's values.
        BonusCount = d.hardness;
        _reward = d.reward;
        // Ten walls take 0.0, 0.1 up to 0.9 of the gradient; 1.0 is left for the finish and its
        // road.
        const float t = static_cast<float>(i % MaxWallCount) / static_cast<float>(MaxWallCount);
        const Engine::Color color = finishGradient.Evaluate(t);
        // With a spacing and offset of 3 the walls stand 3, 6, 9 and so on past the start.
        const float z = start.z + DistanceBetweenObjects * static_cast<float>(i) + StartOffset;
        const Engine::Vector3 at(start.x, start.y, z);
        auto* wall = scene.Instantiate(levelEndWallBlueprint.name, &transform()).GetComponent<LevelEndWallBase>();
        if (wall) {
            // The order is the place in BonusWallList, not i: if the template for i = 2 yields no
            // wall, the wall for i = 3 gets order 2. Its position still follows i, so a gap
            // remains on the road.
            wall->Initialize(*this, at, BonusCount, color, _reward, static_cast<int>(BonusWallList.size()), false, i == 0);
            _wallHits.push_back(wall->onPlayerHit.Add([this](LevelEndWallBase& w, bool ok) { FireOnWallInteraction(w, ok); }));
            BonusWallList.emplace_back(wall);
        }
        if (auto* road = scene.Instantiate(roadBlueprint.name, &transform()).GetComponent<LevelEndRoad>())
            road->Initialize(at, color, DistanceBetweenObjects * 0.5f);
    }
    // The returned number is not used here; the call is made for its effect on the sign and
    // HighScoreIsSet.
    if (game) SetHighScoreObject(game->CoreSaveData());
    SetBonusEndObjects(false);
}

// Can be called again to move the finish, the sign's limit and the end road. With isExtra true it
// only repositions: the subscription is kept and no road piece is created. Example: walls 30 long,
// podium distance 4 and spacing 3 put the finish at 34, the sign's limit at 31, and hand the road
// (4 + 3) / 2 = 3.5.
void LevelEndTypeDefault::SetBonusEndObjects(bool isExtra) {
    const float d = FinishDistance();
    const Engine::Vector3 end(LevelEndStartPosition.x, LevelEndStartPosition.y, LevelEndStartPosition.z + d);
    const Engine::Color endColor = finishGradient.Evaluate(1.0f);
    LevelEndFinish* finish = bonusEnd.Get();
    if (finish) finish->Initialize(end, false, endColor);
    if (!isExtra) {
        // Dropped before subscribing again, so a repeated call cannot make one entry into the
        // finish count twice.
        _finishEnter.Disconnect();
        if (finish) _finishEnter = finish->OnLevelEndFinishEnter.Add([this](LevelEndFinish& f) { FireOnBonusEndInteraction(f); });
        if (!BonusEndRoadHolder)
            BonusEndRoadHolder.Reset(gameObject().scene().Instantiate(roadBlueprint.name, &transform()).GetComponent<LevelEndRoad>());
    }
    if (LevelEndHighScore* sign = highScoreObject.Get()) sign->SetMaxDistance(d - DistanceBetweenObjects);
    if (LevelEndRoad* road = BonusEndRoadHolder.Get())
        road->Initialize(end, endColor, (_podiumAdditionalDistance + DistanceBetweenObjects) * 0.5f);
}

// Three cases. Nothing saved: the sign is hidden. A best distance inside the walls: the sign is
// placed once, so a start at z 100 and a saved 12.5 give 112.5. A distance at or beyond the walls'
// length, or a sign already set: nothing changes and 0 is returned.
int LevelEndTypeDefault::SetHighScoreObject(CoreSaveData& save) {
    LevelEndHighScore* sign = highScoreObject.Get();
    if (save.HighDistance <= 0.0f) {
        if (sign) sign->gameObject().SetActive(false);
        HighScoreIsSet = true;
        return 0;
    }
    if (save.HighDistance < WallsLength() && !HighScoreIsSet) {
        if (sign)
            sign->SetDistance(Engine::Vector3(LevelEndStartPosition.x, LevelEndStartPosition.y,
                                              LevelEndStartPosition.z + save.HighDistance));
        HighScoreIsSet = true;
        return 5;
    }
    return 0;
}

void LevelEndTypeDefault::ActivateHighScore() {
    if (LevelEndHighScore* sign = highScoreObject.Get()) sign->Initialize(false, LevelEndStartPosition);
}

void LevelEndTypeDefault::FireOnWallInteraction(LevelEndWallBase& wall, bool isPlayerSuccess) {
    LevelEndTypeBase::FireOnWallInteraction(wall, isPlayerSuccess);
    // TryEndRun must stay last, because a successful call uses up the run's single ending. A
    // passed wall or a wall of another section has to be turned away before that.
    if (isPlayerSuccess || !IsSectionWall(wall) || !TryEndRun()) return;
    // Clears the pieces of every wall, including the one just hit, while that wall's own hit event
    // is still being raised.
    for (const auto& w : BonusWallList)
        if (LevelEndWallBase* each = w.Get()) each->JobDone();
    if (Player::PlayerManager* player = Player::PlayerManager::Instance()) {
        player->StopAllMovement();
        player->HitLevelEndColumn();
    }
    if (const auto game = Game()) {
        // The file is written, and the particles play, only when the distance beats the saved one.
        // The particles belong to the wall that was hit.
        if (StoreBestDistance(game->CoreSaveData())) {
            game->SaveCore();
            wall.PlayHighScoreParticle();
        }
    }
    // The game state is not changed in this handler, unlike at the finish, which switches to
    // Finished at once.
    BonusEndAfter(ColumnEndingDelay);
}

void LevelEndTypeDefault::FireOnBonusEndInteraction(LevelEndFinish& finish) {
    if (RunEnded()) return;   // the podium jump or a second collider entering again
    LevelEndTypeBase::FireOnBonusEndInteraction(finish);
    if (Player::PlayerManager* player = Player::PlayerManager::Instance()) player->StopAllMovement();
    const auto game = Game();
    if (game) {
        CoreSaveData& save = game->CoreSaveData();
        // Must come before the reset of HighDistance below; otherwise the run would be compared
        // with 0 and nearly any distance would count as a new best.
        if (StoreBestDistance(save)) finish.PlayHighScoreParticle();
        // Raised before the pay is worked out, and held at the last table's index. With three
        // tables and a reward of 50, a count of 0 becomes 1 and pays 50, while a count of 2 stays
        // 2 and pays 100.
        if (save.LevelEndCompleteCount + 1 < static_cast<int>(bonusWallValuesList.size())) ++save.LevelEndCompleteCount;
        const float podiumPay = static_cast<float>(save.LevelEndCompleteCount) * static_cast<float>(_alternativeBonusPodiumReward);
        if (auto score = Singleton::Get<Managers::ScoreManager>()) score->IncreaseScore(podiumPay);
        // The flag is used up here, so one arrival at the end resets the best distance once.
        if (finish.ReachedEnd()) {
            save.HighDistance = 0.0f;   // the sign is hidden in the next level
            finish.SetReachedEnd(false);
        }
        // Saved last, so that the new count and the final best distance are written together.
        game->SaveCore();
    }
    // Leaving Bonus at once also silences the walls: their detection and enter handlers do nothing
    // in another state.
    if (auto* handler = OrvaneCore::Managers::GameStateHandler::Instance())
        handler->ChangeGameState(OrvaneCore::Managers::GameState::Finished);
    BonusEndAfter(FinishEndingDelay);
}

}  // namespace OrvaneGame::LevelEnd
