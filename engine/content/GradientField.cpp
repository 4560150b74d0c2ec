/*
 * Turns the JSON form of a gradient into a Gradient for the field loader. Each list element is
 * parsed into a key, and problems go to the LoadContext at the element's own path. Reading goes on
 * after a bad key, so one load reports faults in several keys, but the gradient is built only when
 * all of them passed.
 */
#include "engine/content/GradientField.hpp"

namespace Engine {

namespace {

bool ReadKey(const nlohmann::json& j, GradientKey& key, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a key {\"time\": t, \"color\": c}, got " + Detail::Describe(j));
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& name = it.key();
        auto scope = ctx.Enter(name);
        const size_t before = ctx.Errors().size();
        if (name == "time") {
            ok = Detail::ReadFloat(*it, key.time, ctx) && ok;
            // Written as a negated range so that NaN, which fails both comparisons, is rejected
            // too.
            if (ok && !(key.time >= 0.0f && key.time <= 1.0f)) {
                ctx.Error("a gradient key's time must lie between 0 and 1");
                ok = false;
            }
        } else if (name == "color") {
            FieldCodec<Color>::Read(key.color, *it, ctx);
            // The colour codec returns nothing, so a grown error list is the only sign that it
            // failed.
            ok = ok && ctx.Errors().size() == before;
        } else {
            ctx.Error("unknown key '" + name + "' of a gradient key (time, color)");
            ok = false;
        }
    }
    for (const char* needed : {"time", "color"}) {
        if (!j.contains(needed)) {
            ctx.Error(std::string("a gradient key needs \"") + needed + "\"");
            ok = false;
        }
    }
    return ok;
}

}  // namespace

void FieldCodec<Gradient>::Read(Gradient& v, const nlohmann::json& j, LoadContext& ctx) {
    v = Gradient();
    // contains() must come before j["keys"]: indexing a const object by a missing key is
    // undefined. With "keys" present, size 1 rules out further keys.
    if (!j.is_object() || !j.contains("keys") || j.size() != 1 || !j["keys"].is_array()) {
        ctx.Error("expected {\"keys\": [...]}, got " + Detail::Describe(j));
        return;
    }
    auto keysScope = ctx.Enter("keys");
    const nlohmann::json& list = j["keys"];
    if (list.empty()) {
        ctx.Error("a gradient needs at least one key");
        return;
    }
    std::vector<GradientKey> keys;
    keys.reserve(list.size());
    bool ok = true;
    for (size_t i = 0; i < list.size(); ++i) {
        auto scope = ctx.Enter(i);
        GradientKey key;
        if (!ReadKey(list[i], key, ctx)) {
            ok = false;
            continue;
        }
        // Evaluation finds the segment by time, so the order must be strict.
        if (!keys.empty() && !(key.time > keys.back().time)) {
            auto timeScope = ctx.Enter("time");
            ctx.Error("key times must rise strictly");
            ok = false;
        }
        // A key out of order is still kept, as the next one is compared with it: times 0, 0.6,
        // 0.4, 0.5 give one error, at 0.4.
        keys.push_back(key);
    }
    if (ok) v = Gradient(std::move(keys));
}

}  // namespace Engine
