/*
 * Reads a keyframed curve from JSON. Read checks the outer shape, lets ReadKey fill one key per
 * list element and assembles the curve only if no key had a fault. Faults go to the LoadContext,
 * whose open scopes name the place, and reading goes on after a bad key so that one pass can
 * report several.
 */
#include "engine/content/AnimationCurveField.hpp"

namespace Engine {

namespace {

// Looks at the members present, then at the required ones, so {"tim": 0, "value": 1} gives two
// messages: unknown 'tim' and missing "time".
bool ReadKey(const nlohmann::json& j, CurveKey& key, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a key {\"time\": t, \"value\": v}, got " + Detail::Describe(j));
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& name = it.key();
        auto scope = ctx.Enter(name);
        if (name == "time" || name == "value") {
            // The read stands left of && so that it also runs after an earlier fault.
            ok = Detail::ReadFloat(*it, name == "time" ? key.time : key.value, ctx) && ok;
        } else if (name == "inTangent" || name == "outTangent") {
            float slope = 0.0f;
            if (Detail::ReadFloat(*it, slope, ctx)) (name == "inTangent" ? key.inTangent : key.outTangent) = slope;
            else ok = false;
        } else {
            ctx.Error("unknown key '" + name + "' of a curve key (time, value, inTangent, outTangent)");
            ok = false;
        }
    }
    for (const char* needed : {"time", "value"}) {
        if (!j.contains(needed)) {
            ctx.Error(std::string("a curve key needs \"") + needed + "\"");
            ok = false;
        }
    }
    return ok;
}

}  // namespace

void FieldCodec<AnimationCurve>::Read(AnimationCurve& v, const nlohmann::json& j, LoadContext& ctx) {
    // Reset before the checks: a failed read leaves a default curve, not the former one.
    v = AnimationCurve();
    if (!j.is_object() || !j.contains("keys") || j.size() != 1 || !j["keys"].is_array()) {
        ctx.Error("expected {\"keys\": [...]}, got " + Detail::Describe(j));
        return;
    }
    auto keysScope = ctx.Enter("keys");
    const nlohmann::json& list = j["keys"];
    std::vector<CurveKey> keys;
    keys.reserve(list.size());
    bool ok = true;
    for (size_t i = 0; i < list.size(); ++i) {
        auto scope = ctx.Enter(i);
        CurveKey key;
        if (!ReadKey(list[i], key, ctx)) {
            ok = false;
            continue;
        }
        // Evaluation finds the segment by time, so the order must be strict.
        if (!keys.empty() && !(key.time > keys.back().time)) {
            auto timeScope = ctx.Enter("time");
            ctx.Error("key times must rise strictly: " + std::to_string(key.time) + " follows " +
                      std::to_string(keys.back().time));
            ok = false;
        }
        // An out-of-order key is kept for the next comparison: times 0, 2, 1, 1.5 give one
        // message, for the 1.
        keys.push_back(key);
    }
    if (ok) v = AnimationCurve(std::move(keys));
}

}  // namespace Engine
