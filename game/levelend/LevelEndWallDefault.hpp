// The wall the bonus section builds: `width` columns filling the road, one of them (at random) a weak column
// with a slightly lower number when the remote switch allows it. The other columns take the wall's colour
// and break in a colour taken further along the section's gradient.
#pragma once
#include <vector>

#include "engine/content/TemplateRef.hpp"
#include "game/levelend/LevelEndWallBase.hpp"

namespace Engine {
class LoadContext;
}

namespace OrvaneGame::LevelEnd {

class LevelEndBreakableColumn;

class LevelEndWallDefault final : public LevelEndWallBase {
public:
    static constexpr float CubeDefaultScale = 1.0f;

    // The base's fields, then bonusCubeBlueprint, weakCubeBlueprint, roadWidth, width, height
    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    void Initialize(LevelEndTypeBase& levelEndManager, const Engine::Vector3& position, int wallNumber,
                    const Engine::Color& color, int reward, int wallOrder, bool isBonus, bool isFirst) override;
    void SetRemoteVariables() override;
    void SuccessfulMigration() override;
    void FireOnPlayerDetect() override {}
    void FireOnPlayerEnter(Player::PlayerManager& playerManager) override;

    // Where column c (1 … width) of a row stands across the road: the row is centred on the wall.
    static float ColumnX(float columnWidth, int c, int width);
    // The place along the section's gradient where the columns of wall `wallOrder` take their break colour.
    static float BreakColorTime(int wallOrder, int maxWallNumber);

    float CubeCurrentScale() const { return _cubeCurrentScale; }

    Engine::TemplateRef<LevelEndBreakableColumn> bonusCubeBlueprint;
    Engine::TemplateRef<LevelEndBreakableColumn> weakCubeBlueprint;
    float additionalPlayerSpeed = 0.0f;
    float maxAdditionalPlayerSpeed = 0.0f;
    int roadWidth = 4;
    int width = 3;
    int height = 1;

private:
    float _cubeCurrentScale = 0.0f;
    std::vector<Engine::Connection> _columnHits;
};

}  // namespace OrvaneGame::LevelEnd
