/*
 * Reads keyframed clips from JSON, checks them and samples their tracks. The codecs report bad
 * input to the LoadContext and read on, so one load can list several mistakes. Rules that span
 * fields, such as key times against the clip length, wait for OnValidate, and sampling relies on
 * them: it searches the keys by time.
 */
#include "engine/animation/AnimationClip.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/Registration.hpp"

namespace Engine {

template <>
struct FieldCodec<AnimationKey> {
    static std::string TypeName() { return "animation key"; }
    static void Read(AnimationKey& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected a key {\"time\": t, \"value\": [x, y, z]}, got " + Detail::Describe(j));
            return;
        }
        // Walking the keys that are present, not just the known ones, lets a misspelt key be
        // reported.
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto scope = ctx.Enter(it.key());
            if (it.key() == "time") FieldCodec<float>::Read(v.time, *it, ctx);
            else if (it.key() == "value") FieldCodec<Vector3>::Read(v.value, *it, ctx);
            else ctx.Error("unknown key '" + it.key() + "' of a key (time, value)");
        }
        for (const char* needed : {"time", "value"})
            if (!j.contains(needed)) ctx.Error(std::string("a key needs \"") + needed + "\"");
    }
};

template <>
struct FieldCodec<AnimationTrack> {
    static std::string TypeName() { return "animation track"; }
    static void Read(AnimationTrack& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected a track {\"path\", \"property\", \"keys\"}, got " + Detail::Describe(j));
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto scope = ctx.Enter(it.key());
            if (it.key() == "path") {
                FieldCodec<std::string>::Read(v.path, *it, ctx);
            } else if (it.key() == "property") {
                // The is_string test must come first, since get<std::string> throws on other JSON
                // types. A non-string and an unknown name both end as an empty optional.
                auto property =
                    it->is_string() ? EnumFromString<AnimatedProperty>(it->get<std::string>()) : std::nullopt;
                if (property) v.property = *property;
                else ctx.Error("expected \"position\", \"rotation\" or \"scale\", got " +
                               (it->is_string() ? "'" + it->get<std::string>() + "'" : Detail::Describe(*it)));
            } else if (it.key() == "keys") {
                FieldCodec<std::vector<AnimationKey>>::Read(v.keys, *it, ctx);
                // empty() is also true for a JSON null, so the array test keeps this message to a
                // real [].
                if (it->is_array() && it->empty()) ctx.Error("a track needs at least one key");
            } else {
                ctx.Error("unknown key '" + it.key() + "' of a track (path, property, keys)");
            }
        }
        for (const char* needed : {"property", "keys"})
            if (!j.contains(needed)) ctx.Error(std::string("a track needs \"") + needed + "\"");
    }
};

void AnimationClip::Fields(FieldVisitor& v) {
    v.Field("length", &AnimationClip::length);
    v.Field("loop", &AnimationClip::loop);
    v.Field("tracks", &AnimationClip::tracks);
}
ORVANE_REGISTER_ASSET(AnimationClip)

void AnimationClip::OnValidate(LoadContext& ctx) {
    // A missing length keeps its default of 0 and fails here too. Animator divides by the length
    // to advance its clock.
    if (!(std::isfinite(length) && length > 0.0f)) {
        auto s = ctx.Enter("length");
        ctx.Error("the length must be a number of seconds above 0");
    }
    auto tracksScope = ctx.Enter("tracks");
    for (size_t t = 0; t < tracks.size(); ++t) {
        auto trackScope = ctx.Enter(t);
        const AnimationTrack& track = tracks[t];
        // Two tracks on one property would fight over it; which one wins would depend on their order.
        for (size_t u = 0; u < t; ++u)
            if (tracks[u].path == track.path && tracks[u].property == track.property) {
                // Only earlier tracks are compared: of three equal tracks, 1 and 2 are reported,
                // both against track 0.
                ctx.Error("track " + std::to_string(u) + " already animates the " + EnumToString(track.property) +
                          " of '" + track.path + "'");
                break;
            }
        auto keysScope = ctx.Enter("keys");
        for (size_t k = 0; k < track.keys.size(); ++k) {
            auto keyScope = ctx.Enter(k);
            auto timeScope = ctx.Enter("time");
            const float time = track.keys[k].time;
            // Negated so that a NaN time, for which both comparisons are false, is reported too.
            if (!(time >= 0.0f && time <= length))
                ctx.Error("the key time " + std::to_string(time) + " is outside the clip [0, " +
                          std::to_string(length) + "]");
            // The binary search in Sample needs this order. Times 0, 0.5, 0.5 fail at key 2.
            if (k > 0 && !(time > track.keys[k - 1].time))
                ctx.Error("key times must rise strictly: " + std::to_string(time) + " follows " +
                          std::to_string(track.keys[k - 1].time));
        }
    }
}

// The comparison has no tolerance, and without keys all_of is true and never calls front().
// Animator relies on the result to skip resampling a one-clip state.
bool AnimationTrack::IsConstant() const {
    return std::all_of(keys.begin(), keys.end(), [&](const AnimationKey& k) { return k.value == keys.front().value; });
}

Vector3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return Vector3(0.0f);
    // Negated so that a NaN time takes the first key instead of reaching the search.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; the one before it starts the segment.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& key) { return t < key.time; });
    // Here `time` lies strictly between the first and last key, so `next` is neither begin() nor
    // end() and both neighbours exist.
    const AnimationKey& a = *(next - 1);
    const AnimationKey& b = *next;
    // Since a.time <= time < b.time, the divisor is above 0. Keys at 0 and 0.5 with x 0 and 70
    // give weight 0.25 at time 0.125, so x is 17.5.
    return Math::LerpUnclamped(a.value, b.value, (time - a.time) / (b.time - a.time));
}

}  // namespace Engine
