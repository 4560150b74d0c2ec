/*
 * Loads, checks and serves the table that gives each bonus wall its hardness and reward. The codec
 * reads one entry from JSON, validation reports bad tables at load, and GetValue answers for
 * whatever index it is given.
 */
#include "game/levelend/BonusWallValues.hpp"

#include <algorithm>

#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"

namespace Engine {

template <>
struct FieldCodec<OrvaneGame::LevelEnd::BonusWallValues::BonusWallData> {
    static std::string TypeName() { return "bonus wall data"; }
    static void Read(OrvaneGame::LevelEnd::BonusWallValues::BonusWallData& v, const nlohmann::json& j, LoadContext& ctx) {
        // Starting from defaults means a key left out gives hardness 0 or reward 10, not a value
        // left in v from before.
        v = {};
        if (!j.is_object()) {
            ctx.Error("expected {\"hardness\", \"reward\"}, got " + Detail::Describe(j));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto scope = ctx.Enter(it.key());
            if (it.key() == "hardness") FieldCodec<int>::Read(v.hardness, *it, ctx);
            else if (it.key() == "reward") FieldCodec<int>::Read(v.reward, *it, ctx);
            else ctx.Error("unknown key '" + it.key() + "' of a bonus wall entry (hardness, reward)");
        }
    }
};

}  // namespace Engine

namespace OrvaneGame::LevelEnd {

ORVANE_REGISTER_ASSET(BonusWallValues)

void BonusWallValues::Fields(Engine::FieldVisitor& v) { v.Field("dataList", &BonusWallValues::dataList); }

void BonusWallValues::OnValidate(Engine::LoadContext& ctx) {
    auto scope = ctx.Enter("dataList");
    if (dataList.empty()) {
        ctx.Error("the wall table is empty: every wall of the bonus section reads an entry");
        return;
    }
    for (size_t i = 0; i < dataList.size(); ++i) {
        auto entry = ctx.Enter(i);
        if (dataList[i].hardness < 0) ctx.Error("hardness must not be negative");
        if (dataList[i].reward < 0) ctx.Error("reward must not be negative: a broken column would take money");
    }
}

// Indexes are clamped: with five entries, 7 gives entry 4 and -1 gives entry 0. An empty table
// must return first, as last would be -1 and std::clamp needs its low bound not above its high
// one. The fallback is static, so the returned reference stays valid.
const BonusWallValues::BonusWallData& BonusWallValues::GetValue(int i) const {
    static const BonusWallData none{};
    if (dataList.empty()) return none;
    const int last = static_cast<int>(dataList.size()) - 1;
    return dataList[static_cast<size_t>(std::clamp(i, 0, last))];
}

}  // namespace OrvaneGame::LevelEnd
