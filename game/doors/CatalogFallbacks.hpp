// The catalogs of the hand-level system answer a missing key with a fixed fallback key, so each of those
// fallback keys must be in the catalog: a catalog without one is a content error naming the key.
#pragma once
#include <initializer_list>
#include <string>

#include "engine/content/EnumNames.hpp"
#include "engine/content/Fields.hpp"
#include "framework/helpers/SerializedDictionary.hpp"

namespace Game::Scripts::InGame::HandLevelSystem {

template <class K, class V>
void RequireFallbackKeys(const Orvane::Variable::SerializedDictionary<K, V>& dict, std::initializer_list<K> keys,
                         const char* field, Engine::LoadContext& ctx) {
    auto scope = ctx.Enter(field);
    for (const K& key : keys) {
        if (dict.ContainsKey(key)) continue;
        std::string text;
        if constexpr (Engine::NamedEnum<K>) text = Engine::EnumToString(key);
        else text = std::to_string(key);
        ctx.Error("has no entry for " + text + ": keys without an entry fall back to it");
    }
}

}  // namespace Game::Scripts::InGame::HandLevelSystem
