/*
 * Finds the hole template for a hand level, trying the exact level first and then a fixed fallback
 * key. Validation demands the same fallback keys, so its key lists and the two lookups must be
 * changed together.
 */
#include "game/arms/HoleCatalog.hpp"

#include <string>

#include "engine/content/Registration.hpp"
#include "framework/helpers/SerializedDictionaryCodec.hpp"
#include "game/arms/VoxHole.hpp"

namespace Game::Scripts::InGame::Player {

ORVANE_REGISTER_ASSET(HoleCatalog)

void HoleCatalog::Fields(Engine::FieldVisitor& v) {
    v.Field("voxHoleTemplateDict", &HoleCatalog::voxHoleTemplateDict);
    v.Field("voxHoleSpecialTemplateDict", &HoleCatalog::voxHoleSpecialTemplateDict);
}

namespace {

void RequireKeys(const HoleCatalog::Dict& dict, std::initializer_list<int> keys, const char* field,
                 Engine::LoadContext& ctx) {
    auto s = ctx.Enter(field);
    for (int key : keys) {
        const Engine::TemplateRef<VoxHole>* t = dict.Find(key);
        if (!t) ctx.Error("no hole for level " + std::to_string(key) + ": levels without an entry fall back to it");
        else if (t->IsEmpty()) ctx.Error("the hole for level " + std::to_string(key) + " names no template");
    }
}

}  // namespace

void HoleCatalog::OnValidate(Engine::LoadContext& ctx) {
    RequireKeys(voxHoleTemplateDict, {0, 10, -2}, "voxHoleTemplateDict", ctx);
    RequireKeys(voxHoleSpecialTemplateDict, {0, 10}, "voxHoleSpecialTemplateDict", ctx);
}

const Engine::TemplateRef<VoxHole>* HoleCatalog::GetHoleTemplate(int level) const {
    if (const auto* t = voxHoleTemplateDict.Find(level)) return t;
    // With only the required keys present, level 15 gives 10, levels 7 and -1 give 0, and level -5
    // gives -2.
    return voxHoleTemplateDict.Find(level >= 11 ? 10 : level >= -2 ? 0 : -2);
}

const Engine::TemplateRef<VoxHole>* HoleCatalog::GetSpecialTemplate(int level) const {
    if (const auto* t = voxHoleSpecialTemplateDict.Find(level)) return t;
    // Negative levels also land on 0 here, so no -2 key is required.
    return voxHoleSpecialTemplateDict.Find(level <= 10 ? 0 : 10);
}

}  // namespace Game::Scripts::InGame::Player
