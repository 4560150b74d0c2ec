// One table of the bonus section's walls: the number each wall's columns carry and what each column pays,
// wall by wall. Walls beyond the end of the table repeat its last entry.
#pragma once
#include <vector>

#include "engine/content/Asset.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace OrvaneGame::LevelEnd {

class BonusWallValues : public Engine::Asset {
public:
    struct BonusWallData {
        int hardness = 0;   // the number on the wall's columns
        int reward = 10;    // money per column broken
    };

    static void Fields(Engine::FieldVisitor& v);   // dataList
    // The table must have an entry: every wall reads one.
    void OnValidate(Engine::LoadContext& ctx);

    // Entry i, or the last one for every wall beyond the table.
    const BonusWallData& GetValue(int i) const;

    std::vector<BonusWallData> dataList;
};

}  // namespace OrvaneGame::LevelEnd
