// Loads a SerializedDictionary designer field from content: {"keys": [...], "values": [...]}. Include it
// (after engine/Fields.hpp or engine/Registration.hpp) in the .cpp that lists such a field.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/content/Fields.hpp"
#include "framework/helpers/SerializedDictionary.hpp"

template <class K, class V>
struct Engine::FieldCodec<Orvane::Variable::SerializedDictionary<K, V>> {
    using Dict = Orvane::Variable::SerializedDictionary<K, V>;

    static std::string TypeName() {
        return "dictionary of " + FieldCodec<K>::TypeName() + " to " + FieldCodec<V>::TypeName();
    }

    static void Read(Dict& dict, const nlohmann::json& j, LoadContext& ctx) {
        dict.Clear();
        if (!j.is_object()) {
            ctx.Error("expected {\"keys\": [...], \"values\": [...]}, got " + Detail::Describe(j));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "keys" || it.key() == "values") continue;
            auto scope = ctx.Enter(it.key());
            ctx.Error("unknown key '" + it.key() + "' of a dictionary (keys, values)");
        }
        const size_t before = ctx.Errors().size();
        // Read straight into the stored lists: references inside values are resolved later, in place.
        if (auto it = j.find("keys"); it != j.end()) {
            auto scope = ctx.Enter("keys");
            FieldCodec<std::vector<K>>::Read(dict.SerializedKeys(), *it, ctx);
        }
        if (auto it = j.find("values"); it != j.end()) {
            auto scope = ctx.Enter("values");
            FieldCodec<std::vector<V>>::Read(dict.SerializedValues(), *it, ctx);
        }
        // Rebuilt even when a list had errors (which are reported already): lists of different lengths then
        // read as an empty dictionary instead of letting a look-up (an asset's own check) index past the end
        // of the values.
        const typename Dict::RebuildResult r = dict.Rebuild();
        if (r.ok || ctx.Errors().size() != before) return;
        if (r.duplicateAt == static_cast<size_t>(-1)) {
            ctx.Error(Orvane::Variable::Detail::CountMismatchMessage(dict.SerializedKeys().size(),
                                                                     dict.SerializedValues().size()));
            return;
        }
        auto keysScope = ctx.Enter("keys");
        auto indexScope = ctx.Enter(r.duplicateAt);
        ctx.Error(Orvane::Variable::Detail::DuplicateKeyMessage(Dict::KeyText(dict.SerializedKeys()[r.duplicateAt])));
    }
};
