/*
 * Reads, checks and answers the amounts that fill a door's sliders. The codec turns one JSON
 * object into a CapacitySliderData, and its specialisation stands before the dictionary codec's
 * include because a template must be specialised ahead of any use that would instantiate it.
 * OnValidate then rejects tables that GetSliderData could not answer from.
 */
#include "game/doors/CapacityCollectableSliderCatalog.hpp"

#include <cmath>
#include <string>

#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"

namespace Engine {

// {"sliderValueToLevelUp": 10}
template <>
struct FieldCodec<Game::Scripts::InGame::CapacitySystem::CapacitySliderData> {
    static std::string TypeName() { return "slider data"; }
    // Unknown keys are errors, and so is a missing sliderValueToLevelUp: the member's default of
    // 10 is not taken silently for a misspelled name.
    static void Read(Game::Scripts::InGame::CapacitySystem::CapacitySliderData& v, const nlohmann::json& j,
                     LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected {\"sliderValueToLevelUp\": …}, got " + Detail::Describe(j));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto s = ctx.Enter(it.key());
            if (it.key() == "sliderValueToLevelUp") FieldCodec<float>::Read(v.sliderValueToLevelUp, it.value(), ctx);
            else ctx.Error("unknown key '" + it.key() + "' of slider data (sliderValueToLevelUp)");
        }
        if (!j.contains("sliderValueToLevelUp")) ctx.Error("slider data needs \"sliderValueToLevelUp\"");
    }
};

}  // namespace Engine

#include "framework/helpers/SerializedDictionaryCodec.hpp"

namespace Game::Scripts::InGame::CapacitySystem {

ORVANE_REGISTER_ASSET(CapacityCollectableSliderCatalog)

void CapacityCollectableSliderCatalog::Fields(Engine::FieldVisitor& v) {
    v.Field("capacitySliderData", &CapacityCollectableSliderCatalog::capacitySliderData);
}

void CapacityCollectableSliderCatalog::OnValidate(Engine::LoadContext& ctx) {
    auto s = ctx.Enter("capacitySliderData");
    for (int key : {1, 10})
        if (!capacitySliderData.Find(key))
            ctx.Error("no slider for level " + std::to_string(key) + ": levels without an entry fall back to it");
    const auto& keys = capacitySliderData.Keys();
    const auto& values = capacitySliderData.Values();
    // Stops at the shorter list, so a key without a value does not cause a read past the end.
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        const float size = values[i].sliderValueToLevelUp;
        // A slider of no size would be full before anything entered the door.
        if (!(std::isfinite(size) && size > 0.0f))
            ctx.Error("the slider of level " + std::to_string(keys[i]) + " must fill at a positive amount");
    }
}

// An exact entry wins. Without one, level 7 is answered by level 1 and level 12 by level 10.
const CapacitySliderData* CapacityCollectableSliderCatalog::GetSliderData(int level) const {
    if (const auto* d = capacitySliderData.Find(level)) return d;
    return capacitySliderData.Find(FallbackLevel(level));
}

}  // namespace Game::Scripts::InGame::CapacitySystem
