/*
 * Reads coin profiles from JSON and picks the one whose picture a burst shows. The codec checks
 * each profile while content loads and reports problems through the load context, so
 * GetCoinProfile only has to search the finished list. The codec stands above Fields because C++
 * wants a specialisation declared before the first use that would instantiate it.
 */
#include "framework/helpers/coins/CoinSpawnerData.hpp"

#include <algorithm>
#include <string>

#include "engine/content/Registration.hpp"
#include "engine/ui/Image.hpp"

namespace Engine {

// {"coinType": "Dollar", "coinSprite": "icon:coin"}, both keys required; the sprite must be one the
// interface can draw.
template <>
struct FieldCodec<OrvaneCore::Essential::CoinProfile> {
    static std::string TypeName() { return "coin profile"; }
    static void Read(OrvaneCore::Essential::CoinProfile& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected {\"coinType\": …, \"coinSprite\": …}, got " + Detail::Describe(j));
            return;
        }
        // Walking the keys that are present catches misspelt ones, and errors do not stop the
        // loop, so one load can report several mistakes. Absent keys cannot show up here and are
        // checked afterwards.
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto s = ctx.Enter(it.key());
            if (it.key() == "coinType") {
                FieldCodec<OrvaneCore::Essential::CoinType>::Read(v.coinType, it.value(), ctx);
            } else if (it.key() == "coinSprite") {
                FieldCodec<std::string>::Read(v.coinSprite, it.value(), ctx);
                if (!UI::Image::IsKnownSprite(v.coinSprite))
                    ctx.Error("unknown sprite '" + v.coinSprite + "' (rect, rounded, circle or icon:<name>)");
            } else {
                ctx.Error("unknown key '" + it.key() + "' of a coin profile (coinType, coinSprite)");
            }
        }
        for (const char* needed : {"coinType", "coinSprite"})
            if (!j.contains(needed)) ctx.Error(std::string("a coin profile needs \"") + needed + "\"");
    }
};

}  // namespace Engine

namespace OrvaneCore::Essential {

ORVANE_REGISTER_ASSET(CoinSpawnerData)

void CoinSpawnerData::Fields(Engine::FieldVisitor& v) {
    v.Field("currentCoinType", &CoinSpawnerData::currentCoinType);
    v.Field("coinProfileList", &CoinSpawnerData::coinProfileList);
}

const CoinProfile* CoinSpawnerData::GetCoinProfile() const {
    if (coinProfileList.empty()) return nullptr;
    auto it = std::find_if(coinProfileList.begin(), coinProfileList.end(),
                           [&](const CoinProfile& p) { return p.coinType == currentCoinType; });
    // With profiles for Dollar and StarCoin in that order and BlueDiamond current, the Dollar
    // profile is returned. The pointer refers into coinProfileList, so it must not be kept across
    // a change to that list.
    return it != coinProfileList.end() ? &*it : &coinProfileList.front();
}

}  // namespace OrvaneCore::Essential
