// How the world around the road looks: the colour palettes that change every few levels (sky, fog, water,
// banks, hills, scenery, and the road itself) and which one is showing. Data only: the renderer draws the
// sky, the banks and the scenery beside the road from it, and recolours the meshes that name a palette
// role, so levels never carry colours of their own surroundings.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.hpp"
#include "engine/content/EnumNames.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Engine {

class FieldVisitor;
class LoadContext;
class Scene;

// What a MeshRenderer's colour stands for: None keeps its own material colour; the others take the
// colour of that name from the palette showing.
enum class PaletteRole { None, Road, RoadSide, Rail };

struct LookPalette {
    std::string name;
    Color skyTop{0.42f, 0.74f, 0.98f};
    Color skyHorizon{0.82f, 0.92f, 0.99f};
    Color fog{0.80f, 0.90f, 0.98f};
    Color waterFar{0.62f, 0.82f, 0.92f};
    Color waterNear{0.22f, 0.52f, 0.72f};
    Color hills{0.55f, 0.72f, 0.80f};
    Color clouds{1.0f, 1.0f, 1.0f, 0.85f};
    Color bank{0.45f, 0.72f, 0.38f};
    Color foliage{0.22f, 0.55f, 0.30f};
    Color trunk{0.45f, 0.32f, 0.22f};
    Color rock{0.62f, 0.62f, 0.66f};
    Color post{0.95f, 0.95f, 0.92f};
    Color road{0.62f, 0.71f, 0.84f};
    Color roadSide{0.37f, 0.45f, 0.59f};
    Color rail{0.95f, 0.96f, 0.98f};

    // The colour a role stands for; `fallback` for None.
    Color RoleColor(PaletteRole role, const Color& fallback) const;
};

// {"type": "PaletteSet", "levelsPerPalette": 5, "palettes": [{"name": "Coast", "skyTop": "#6BBDFA", …}]}:
// every colour key of LookPalette is optional and defaults to the coast look.
class PaletteSet final : public Asset {
public:
    static void Fields(FieldVisitor& v);   // levelsPerPalette, palettes
    void OnValidate(LoadContext& ctx);

    // Levels 1 to levelsPerPalette show the first palette, the next group the second, and so on; after
    // the last palette the list starts over. Level numbers below 1 count as 1.
    size_t IndexForLevel(int levelNumber) const;

    int levelsPerPalette = 5;
    std::vector<LookPalette> palettes;
};

// One per game scene, outside the levels: which palette shows and whether scenery is drawn beside the road.
class Surroundings final : public Component {
public:
    static void Fields(FieldVisitor& v);   // palettes, scenery, roadHalfWidth
    void OnValidate(LoadContext& ctx);

    // Chooses the palette of a level (shown numbers, from 1).
    void ShowLevel(int levelNumber);
    // The palette showing; the built-in coast look without a palette set.
    const LookPalette& Palette() const;
    size_t PaletteIndex() const { return _index; }

    // The first active one in the scene, or nullptr.
    static const Surroundings* Find(const Scene& scene);

    std::shared_ptr<PaletteSet> palettes;
    bool scenery = true;         // trees, rocks and posts on the banks
    float roadHalfWidth = 2.5f;  // the banks and their scenery keep clear of this band around the road's axis

private:
    size_t _index = 0;
};

}  // namespace Engine

ORVANE_ENUM_NAMES(Engine::PaletteRole, {Engine::PaletteRole::None, "None"}, {Engine::PaletteRole::Road, "Road"},
                  {Engine::PaletteRole::RoadSide, "RoadSide"}, {Engine::PaletteRole::Rail, "Rail"})
