/*
 * Loads a controller's states, blends and parameters from JSON and prepares them for playback by
 * index. The codecs store parameter names as written and check what a single state can tell by
 * itself. OnValidate then needs the whole controller and its clips: it resolves names to indices,
 * works out which states loop, and gives each animated path and property one slot in `channels`.
 * Animator sizes its poses and parameter values from these lists, so their order must not change
 * while it is bound.
 */
#include "engine/animation/AnimatorController.hpp"

#include <algorithm>

#include "engine/content/Registration.hpp"

namespace Engine {

namespace {

// A clip reference that must name a clip: null is an error here, unlike an optional asset field.
void ReadClip(std::shared_ptr<AnimationClip>& clip, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) ctx.Error("expected a clip {\"asset\": \"name\"}, got null");
    else FieldCodec<std::shared_ptr<AnimationClip>>::Read(clip, j, ctx);
}

// Tests presence only, so a key with a malformed value is not also called missing. Callers run it
// after their loop, when the scope of the last member has closed and the error lands on the whole
// object.
void RequireKeys(const nlohmann::json& j, std::initializer_list<const char*> keys, const char* what, LoadContext& ctx) {
    for (const char* key : keys)
        if (!j.contains(key)) ctx.Error(std::string(what) + " needs \"" + key + "\"");
}

}  // namespace

template <>
struct FieldCodec<AnimatorParameter> {
    static std::string TypeName() { return "animator parameter"; }
    static void Read(AnimatorParameter& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected a parameter {\"name\", \"default\"}, got " + Detail::Describe(j));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto scope = ctx.Enter(it.key());
            if (it.key() == "name") FieldCodec<std::string>::Read(v.name, *it, ctx);
            else if (it.key() == "default") FieldCodec<float>::Read(v.defaultValue, *it, ctx);
            else ctx.Error("unknown key '" + it.key() + "' of a parameter (name, default)");
        }
        // "default" may be left out; the parameter then keeps the value it was constructed with.
        RequireKeys(j, {"name"}, "a parameter", ctx);
    }
};

// A blend entry.
template <>
struct FieldCodec<AnimatorMotion> {
    static std::string TypeName() { return "blend entry"; }
    static void Read(AnimatorMotion& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected a blend entry {\"clip\", \"threshold\"}, got " + Detail::Describe(j));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto scope = ctx.Enter(it.key());
            if (it.key() == "clip") ReadClip(v.clip, *it, ctx);
            else if (it.key() == "threshold") FieldCodec<float>::Read(v.threshold, *it, ctx);
            else ctx.Error("unknown key '" + it.key() + "' of a blend entry (clip, threshold)");
        }
        // The threshold is required because the state codec compares neighbouring entries. A state
        // with a plain "clip" never passes through this codec and needs none.
        RequireKeys(j, {"clip", "threshold"}, "a blend entry", ctx);
    }
};

template <>
struct FieldCodec<AnimatorState> {
    static std::string TypeName() { return "animator state"; }
    static void Read(AnimatorState& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected a state {\"name\", \"clip\" or \"blend\", …}, got " + Detail::Describe(j));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            auto scope = ctx.Enter(key);
            if (key == "name") {
                FieldCodec<std::string>::Read(v.name, *it, ctx);
                if (it->is_string() && v.name.empty()) ctx.Error("a state's name must not be empty");
            } else if (key == "clip") {
                // With both keys present neither is read, so the result does not depend on which
                // comes first.
                if (j.contains("blend")) continue;   // reported once below
                // A plain clip is stored as a list of one motion, so playback handles it through
                // the same list as a blend.
                v.motions.resize(1);
                ReadClip(v.motions[0].clip, *it, ctx);
            } else if (key == "blend") {
                if (j.contains("clip")) continue;
                v.blended = true;
                FieldCodec<std::vector<AnimatorMotion>>::Read(v.motions, *it, ctx);
                // The checks below are about the entries of a list, so a value that is no array
                // skips them.
                if (!it->is_array()) continue;
                if (v.motions.empty()) ctx.Error("a blend needs at least one entry");
                // Mixing divides by the gap between neighbouring thresholds.
                for (size_t k = 1; k < v.motions.size(); ++k)
                    if (!(v.motions[k].threshold > v.motions[k - 1].threshold)) {
                        // These scopes put the error on the later entry of the pair: thresholds 0,
                        // 1, 1 are reported at entry 2. The negated test above also catches NaN.
                        auto entry = ctx.Enter(k);
                        auto threshold = ctx.Enter("threshold");
                        ctx.Error("thresholds must rise strictly: " + std::to_string(v.motions[k].threshold) +
                                  " follows " + std::to_string(v.motions[k - 1].threshold));
                    }
            } else if (key == "timeParameter" || key == "blendParameter") {
                std::string& name = key == "timeParameter" ? v.timeParameter : v.blendParameter;
                FieldCodec<std::string>::Read(name, *it, ctx);
                // OnValidate takes an empty name to mean that no parameter was given, so one
                // written out as "" has to be reported here.
                if (it->is_string() && name.empty()) ctx.Error("expected the name of a parameter, got \"\"");
            } else if (key == "speed") {
                FieldCodec<float>::Read(v.speed, *it, ctx);
            } else {
                ctx.Error("unknown key '" + key +
                          "' of a state (name, clip, blend, blendParameter, timeParameter, speed)");
            }
        }
        RequireKeys(j, {"name"}, "a state", ctx);
        // Equal answers mean both keys or neither, and both cases are errors.
        if (j.contains("clip") == j.contains("blend")) ctx.Error("a state has exactly one of \"clip\" and \"blend\"");
        if (j.contains("blend") && !j.contains("blendParameter")) ctx.Error("a blend needs \"blendParameter\"");
        // An unwanted blendParameter is reported at its own key; a missing one has no key to point
        // at, so that error stays on the state.
        if (j.contains("blendParameter") && !j.contains("blend")) {
            auto scope = ctx.Enter("blendParameter");
            ctx.Error("only a state with \"blend\" has a blend parameter");
        }
    }
};

void AnimatorController::Fields(FieldVisitor& v) {
    v.Field("parameters", &AnimatorController::parameters);
    v.Field("defaultState", &AnimatorController::defaultState);
    v.Field("states", &AnimatorController::states);
}
ORVANE_REGISTER_ASSET(AnimatorController)

int AnimatorController::FindState(std::string_view name) const {
    // The first match wins, so a later state with the same name cannot be reached by name.
    // OnValidate uses this to detect duplicates.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    // Callers test for a negative index, so -1 must stay outside the valid range.
    return -1;
}

// The index also addresses Animator's parameter values, which are filled in this same order.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

void AnimatorController::OnValidate(LoadContext& ctx) {
    // Channels are rebuilt from nothing, so validating again does not keep slots of tracks that
    // are gone.
    channels.clear();
    {
        auto list = ctx.Enter("parameters");
        // A name's first holder finds itself and a repeat finds the earlier one: for a, b, a the
        // lookup at index 2 returns 0 and is reported.
        for (size_t i = 0; i < parameters.size(); ++i)
            if (FindParameter(parameters[i].name) != static_cast<int>(i)) {
                auto entry = ctx.Enter(i);
                auto name = ctx.Enter("name");
                ctx.Error("a second parameter named '" + parameters[i].name + "'");
            }
    }
    {
        auto scope = ctx.Enter("defaultState");
        // Stays -1 when nothing matches, and Animator then refuses to play.
        defaultStateIndex = FindState(defaultState);
        if (defaultState.empty()) ctx.Error("a controller needs \"defaultState\", the name of the state it starts in");
        else if (defaultStateIndex < 0) ctx.Error("no state named '" + defaultState + "'");
    }
    auto list = ctx.Enter("states");
    for (size_t i = 0; i < states.size(); ++i) {
        AnimatorState& state = states[i];
        auto entry = ctx.Enter(i);
        if (FindState(state.name) != static_cast<int>(i)) {
            auto name = ctx.Enter("name");
            ctx.Error("a second state named '" + state.name + "'");
        }
        // Reports an undeclared name at the key that used it and still returns -1, which Animator
        // treats as having no such parameter.
        auto link = [&](const std::string& parameter, const char* key) {
            const int index = FindParameter(parameter);
            if (index < 0) {
                auto scope = ctx.Enter(key);
                ctx.Error("no parameter named '" + parameter + "' is declared");
            }
            return index;
        };
        if (!state.timeParameter.empty()) state.timeParameterIndex = link(state.timeParameter, "timeParameter");
        if (!state.blendParameter.empty()) state.blendParameterIndex = link(state.blendParameter, "blendParameter");

        // A state loops only if it has motions and every one has a looping clip; a single clip
        // that holds its end makes the whole blend stop there. Animator wraps or clamps the
        // state's time by this flag.
        state.loops = !state.motions.empty();
        for (AnimatorMotion& motion : state.motions) {
            if (!motion.clip) {
                state.loops = false;
                continue;
            }
            state.loops = state.loops && motion.clip->loop;
            // Runs parallel to the clip's tracks: entry k is the channel of track k, and Animator
            // indexes both with the same k.
            motion.trackChannels.clear();
            for (const AnimationTrack& track : motion.clip->tracks) {
                // Clips that animate the same property of the same path share a channel, even
                // across states. That lets a blend or cross-fade mix two poses slot by slot.
                auto found = std::find_if(channels.begin(), channels.end(), [&](const AnimatorChannel& c) {
                    return c.path == track.path && c.property == track.property;
                });
                // insert may reallocate and invalidate `found`, so its returned iterator has to
                // replace it before the index is computed.
                if (found == channels.end()) found = channels.insert(channels.end(), {track.path, track.property});
                motion.trackChannels.push_back(static_cast<int>(found - channels.begin()));
            }
        }
    }
}

}  // namespace Engine
