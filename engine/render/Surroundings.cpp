/*
 * Loads colour palettes from JSON, chooses one by level number and hands out its colours. Palette
 * keys are matched through one table of names and member pointers, and PaletteSet keeps the
 * resulting list. ShowLevel stores just an index into that list, and Palette looks it up again at
 * each call, so a missing set or an index past its end yields the built-in colours. Before the
 * first ShowLevel the index is 0.
 */
#include "engine/render/Surroundings.hpp"

#include <algorithm>

#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"

namespace Engine {

namespace {

// Ties a JSON key to the colour member it fills. A colour without a row in the table below is
// rejected as an unknown key when a palette names it.
struct ColorKey {
    const char* name;
    Color LookPalette::*member;
};
constexpr ColorKey kColorKeys[] = {
    {"skyTop", &LookPalette::skyTop},     {"skyHorizon", &LookPalette::skyHorizon}, {"fog", &LookPalette::fog},
    {"waterFar", &LookPalette::waterFar}, {"waterNear", &LookPalette::waterNear},   {"hills", &LookPalette::hills},
    {"clouds", &LookPalette::clouds},     {"bank", &LookPalette::bank},             {"foliage", &LookPalette::foliage},
    {"trunk", &LookPalette::trunk},       {"rock", &LookPalette::rock},             {"post", &LookPalette::post},
    {"road", &LookPalette::road},         {"roadSide", &LookPalette::roadSide},     {"rail", &LookPalette::rail},
};

// A function-level static, so the returned reference stays valid after the call; its colours are
// the member initialisers of LookPalette.
const LookPalette& BuiltIn() {
    static const LookPalette coast{};
    return coast;
}

}  // namespace

template <>
struct FieldCodec<LookPalette> {
    static std::string TypeName() { return "palette"; }
    // Walks the keys present in the JSON, so a colour that is not mentioned keeps the value `v`
    // came in with.
    static void Read(LookPalette& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected a palette {\"name\", \"skyTop\", …}, got " + Detail::Describe(j));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto scope = ctx.Enter(it.key());
            if (it.key() == "name") {
                FieldCodec<std::string>::Read(v.name, *it, ctx);
                continue;
            }
            const auto key = std::find_if(std::begin(kColorKeys), std::end(kColorKeys),
                                          [&](const ColorKey& k) { return it.key() == k.name; });
            if (key == std::end(kColorKeys)) {
                // Built from the same table as the lookup, so the message lists a new key without
                // further edits.
                std::string known = "name";
                for (const ColorKey& k : kColorKeys) known += std::string(", ") + k.name;
                ctx.Error("unknown key '" + it.key() + "' of a palette (" + known + ")");
                continue;
            }
            FieldCodec<Color>::Read(v.*(key->member), *it, ctx);
        }
    }
};

Color LookPalette::RoleColor(PaletteRole role, const Color& fallback) const {
    switch (role) {
        case PaletteRole::Road: return road;
        case PaletteRole::RoadSide: return roadSide;
        case PaletteRole::Rail: return rail;
        case PaletteRole::None: break;
    }
    return fallback;
}

ORVANE_REGISTER_ASSET(PaletteSet)

void PaletteSet::Fields(FieldVisitor& v) {
    v.Field("levelsPerPalette", &PaletteSet::levelsPerPalette);
    v.Field("palettes", &PaletteSet::palettes);
}

void PaletteSet::OnValidate(LoadContext& ctx) {
    if (levelsPerPalette < 1) ctx.Error("levelsPerPalette must be at least 1");
    if (palettes.empty()) ctx.Error("palettes must hold at least one palette");
}

// With 5 levels per palette and 3 palettes, level 6 gives 5 / 5 = 1, the second palette, and level
// 16 gives 15 / 5 = 3, 3 % 3 = 0, the first again. The early return keeps an empty list from
// causing a modulo by zero.
size_t PaletteSet::IndexForLevel(int levelNumber) const {
    if (palettes.empty()) return 0;
    // The field is public and can hold 0 or less despite OnValidate; the clamp prevents a division
    // by zero.
    const int group = std::max(1, levelsPerPalette);
    const long long zeroBased = std::max(1, levelNumber) - 1LL;
    return static_cast<size_t>((zeroBased / group) % static_cast<long long>(palettes.size()));
}

ORVANE_REGISTER_COMPONENT(Surroundings)

void Surroundings::Fields(FieldVisitor& v) {
    v.Field("palettes", &Surroundings::palettes);
    v.Field("scenery", &Surroundings::scenery);
    v.Field("roadHalfWidth", &Surroundings::roadHalfWidth);
}

void Surroundings::OnValidate(LoadContext& ctx) {
    // The range test is negated so that NaN, which fails both comparisons, is reported too.
    if (!(roadHalfWidth >= 0.0f && roadHalfWidth < 1000.0f)) ctx.Error("roadHalfWidth must be from 0 to 1000");
}

void Surroundings::ShowLevel(int levelNumber) { _index = palettes ? palettes->IndexForLevel(levelNumber) : 0; }

const LookPalette& Surroundings::Palette() const {
    // The index was computed when ShowLevel ran; the set may have been replaced or shortened
    // since.
    if (!palettes || _index >= palettes->palettes.size()) return BuiltIn();
    return palettes->palettes[_index];
}

const Surroundings* Surroundings::Find(const Scene& scene) {
    // Asked several times a frame by the renderer: the exact-type search stops at the first one.
    const Surroundings* s = scene.FindFirstObjectOfType<Surroundings>();
    return s && s->IsActiveAndEnabled() ? s : nullptr;
}

}  // namespace Engine
