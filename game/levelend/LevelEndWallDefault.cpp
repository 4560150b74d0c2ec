/*
 * Fills a wall with a grid of breakable columns, width across and height up, sized so that a row
 * spans the road. One place across may use the weak template, decided by a remote switch and a
 * random draw per wall. Every column's hit is wired to FailedMigration, which raises the wall's
 * event with false, and the section ends the run on it. Pieces go into the base's list, so the
 * base's gravity, collision and pool handling apply to them.
 */
#include "game/levelend/LevelEndWallDefault.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/Random.hpp"
#include "framework/analytics/DefaultValueKeys.hpp"
#include "framework/analytics/PublisherExtension.hpp"
#include "framework/analytics/RemoteKeys.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "game/levelend/LevelEndBreakableColumn.hpp"
#include "game/levelend/LevelEndTypeBase.hpp"

namespace OrvaneGame::LevelEnd {

using OrvaneCore::Analytics::DefaultValueKeys;

ORVANE_REGISTER_COMPONENT(LevelEndWallDefault)

void LevelEndWallDefault::Fields(Engine::FieldVisitor& v) {
    LevelEndWallBase::Fields(v);
    v.Field("bonusCubeBlueprint", &LevelEndWallDefault::bonusCubeBlueprint);
    v.Field("weakCubeBlueprint", &LevelEndWallDefault::weakCubeBlueprint);
    v.Field("roadWidth", &LevelEndWallDefault::roadWidth);
    v.Field("width", &LevelEndWallDefault::width);
    v.Field("height", &LevelEndWallDefault::height);
}

void LevelEndWallDefault::OnValidate(Engine::LoadContext& ctx) {
    auto positive = [&ctx](const char* name, int value) {
        if (value >= 1) return;
        auto scope = ctx.Enter(name);
        ctx.Error(std::string(name) + " must be at least 1: the columns share the road by it");
    };
    positive("roadWidth", roadWidth);
    positive("width", width);
    positive("height", height);
    // Both templates are required, even where weak columns are switched off, because that switch
    // is only read when a wall is built.
    for (auto [name, blueprint] : {std::pair{"bonusCubeBlueprint", &bonusCubeBlueprint}, std::pair{"weakCubeBlueprint", &weakCubeBlueprint}}) {
        if (!blueprint->IsEmpty()) continue;
        auto scope = ctx.Enter(name);
        ctx.Error("no column template is set");
    }
}

// Centres the row on the wall; c counts from 1. With a column width of 1.25 and 4 columns, c = 1
// gives 1.25 - 0.625 - 2.5 = -1.875 and c = 4 gives 1.875.
float LevelEndWallDefault::ColumnX(float columnWidth, int c, int columns) {
    return columnWidth * static_cast<float>(c) - columnWidth / 2.0f - columnWidth * static_cast<float>(columns) / 2.0f;
}

float LevelEndWallDefault::BreakColorTime(int wallOrder, int maxWallNumber) {
    // A section without walls has no place along its gradient: its start then.
    if (maxWallNumber <= 0) return 0.0f;
    // The break colour is taken three walls further along the gradient and wraps round at the end:
    // with 10 walls, order 2 gives 0.5 and order 8 gives 11 % 10 = 1, so 0.1.
    return static_cast<float>((wallOrder + 3) % maxWallNumber) / static_cast<float>(maxWallNumber);
}

void LevelEndWallDefault::Initialize(LevelEndTypeBase& levelEndManager, const Engine::Vector3& position, int wallNumber,
                                     const Engine::Color& color, int reward, int wallOrder, bool isBonus, bool /*isFirst*/) {
    // Has to come first: it empties the piece list and sets WallOrder and MaxWallNumber, which the
    // break colour below is computed from.
    LevelEndWallBase::Initialize(levelEndManager, position, wallNumber, color, reward, wallOrder, isBonus, false);
    const bool weakEnabled = OrvaneCore::Analytics::PublisherExtension::GetRemoteBool(
        OrvaneCore::Analytics::RemoteKeys::EnableLevelEndWeakColumn, DefaultValueKeys::EnableLevelEndWeakColumn);
    if (width < 1 || height < 1 || roadWidth < 1) {   // content validation reports these; never divide by them
        Engine::Log::Error("A level-end wall needs a width, height and road width of at least 1; it stays empty.");
        return;
    }
    // Converted before dividing, since a road of 5 shared by 4 columns must give 1.25 and not 1.
    // The same value serves as the pieces' height step.
    const float s = static_cast<float>(roadWidth) / static_cast<float>(width);
    _cubeCurrentScale = s;
    // Drawn once per wall, outside the loops, so the weak pieces form one full stack instead of
    // being scattered over the rows. The draw counts from 0 and the columns from 1, hence the + 1
    // in the comparison.
    const int weakIndex = Engine::Random::Range(0, width);
    const Engine::Color breakColor = levelEndManager.FinishGradient().Evaluate(BreakColorTime(WallOrder, MaxWallNumber));
    Engine::Scene& scene = gameObject().scene();
    _columnHits.clear();
    for (int c = 1; c <= width; ++c) {
        const float x = ColumnX(s, c, width);
        for (int r = 0; r < height; ++r) {
            const bool weak = weakEnabled && c == weakIndex + 1;
            const Engine::TemplateRef<LevelEndBreakableColumn>& blueprint = weak ? weakCubeBlueprint : bonusCubeBlueprint;
            auto* column = scene.Instantiate(blueprint.name, &transform()).GetComponent<LevelEndBreakableColumn>();
            if (!column) continue;   // the template's root is checked at load
            // Weak columns are not tinted and keep the look of their own template.
            if (!weak) column->SetColor(color, breakColor);
            // Half a size is added so that the lowest piece stands on the wall's base: at size
            // 1.25 the rows are centred at 0.625, 1.875 and so on.
            column->Initialize(Engine::Vector3(x, s * static_cast<float>(r) + s / 2.0f, 0.0f), transform(), *this, s,
                               weak, _reward);
            // Several columns may report in the same step; each raises the wall's event, and the
            // section accepts only the first as the ending.
            _columnHits.push_back(column->OnPlayerHit.Add([this] { FailedMigration(); }));
            AddCube(*column);
        }
    }
}

void LevelEndWallDefault::SetRemoteVariables() {
    additionalPlayerSpeed = DefaultValueKeys::AlternativeBonusPlayerAdditionalSpeedPerWall;
    maxAdditionalPlayerSpeed = DefaultValueKeys::AlternativeBonusMaxPlayerAdditionalSpeed;
}

// Replaces the base version to raise the event without playing the success particles.
void LevelEndWallDefault::SuccessfulMigration() { onPlayerHit.Raise(*this, true); }

// Entering the wall during the bonus run counts as a failure outright; CheckSuccessMigration is
// not asked. The collider is left on, so repeated entries are possible, and the section's single
// ending filters them.
void LevelEndWallDefault::FireOnPlayerEnter(Player::PlayerManager&) {
    const auto* handler = OrvaneCore::Managers::GameStateHandler::Instance();
    if (handler && handler->CurrentState() == OrvaneCore::Managers::GameState::Bonus) FailedMigration();
}

}  // namespace OrvaneGame::LevelEnd
