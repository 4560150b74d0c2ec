// A keyframed animation of an object's children, authored as a data asset (content/assets/…/X.json):
//   { "type": "AnimationClip", "length": 1.0, "loop": false,
//     "tracks": [ { "path": "Upper", "property": "rotation",
//                   "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [70, 0, 0] } ] } ] }
// `path` names a child relative to the object that plays the clip ("" or absent: that object itself);
// `property` is the local "position", "rotation" (Euler degrees) or "scale". Keys rise strictly in time
// inside [0, length]; between keys values are linear (a rotation's Euler components, then made a
// rotation), before the first and after the last key the end key holds, so a one-key track is constant.
// `loop` says whether a clip played on the clock starts over at its end or holds its last pose.
#pragma once
#include <string>
#include <vector>

#include "engine/content/Asset.hpp"
#include "engine/content/EnumNames.hpp"
#include "engine/core/Math.hpp"

namespace Engine {

class FieldVisitor;
class LoadContext;

enum class AnimatedProperty { Position, Rotation, Scale };

struct AnimationKey {
    float time = 0.0f;
    Vector3 value{0.0f};
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<AnimationKey> keys;   // at least one, strictly rising in time

    // The value at `time` seconds: linear between keys, the end keys held outside them.
    Vector3 Sample(float time) const;
    // Every key holds the same value, so Sample gives it at any time (a pose held still).
    bool IsConstant() const;
};

class AnimationClip final : public Asset {
public:
    static void Fields(FieldVisitor& v);   // length, loop, tracks
    // Length above 0; every key time inside [0, length] and rising strictly.
    void OnValidate(LoadContext& ctx);

    float length = 0.0f;   // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

}  // namespace Engine

ORVANE_ENUM_NAMES(Engine::AnimatedProperty, {Engine::AnimatedProperty::Position, "position"},
                  {Engine::AnimatedProperty::Rotation, "rotation"}, {Engine::AnimatedProperty::Scale, "scale"})
