// How much a capacity door must swallow to fill each of its sliders (one slider is one arm). Slider levels
// without an entry use level 1 (up to 10) or level 10 (above), so a catalog must hold both.
#pragma once
#include "engine/content/Asset.hpp"
#include "framework/helpers/SerializedDictionary.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace Game::Scripts::InGame::CapacitySystem {

struct CapacitySliderData {
    float sliderValueToLevelUp = 10.0f;   // the amount that fills one slider; positive
};

class CapacityCollectableSliderCatalog final : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v);   // capacitySliderData
    void OnValidate(Engine::LoadContext& ctx);

    static int FallbackLevel(int level) { return level <= 10 ? 1 : 10; }
    // The entry of `level`, else of its fallback level; nullptr when neither exists (a catalog that
    // passed validation always has them).
    const CapacitySliderData* GetSliderData(int level) const;

    Orvane::Variable::SerializedDictionary<int, CapacitySliderData> capacitySliderData;
};

}  // namespace Game::Scripts::InGame::CapacitySystem
