// What an animator plays, authored as a data asset:
//   { "type": "AnimatorController",
//     "parameters": [ { "name": "MotionTime", "default": 0 }, { "name": "Blend", "default": 0 } ],
//     "defaultState": "Slap",
//     "states": [
//       { "name": "Slap", "timeParameter": "MotionTime", "blendParameter": "Blend",
//         "blend": [ { "clip": { "asset": "animations/ArmSlapShort" }, "threshold": 0 },
//                    { "clip": { "asset": "animations/ArmSlapLong" }, "threshold": 1 } ] },
//       { "name": "Idle", "clip": { "asset": "animations/HandIdle" }, "speed": 1 } ] }
// Float parameters have unique names and a default (0 when absent). A state has a unique name and exactly
// one of `clip` and `blend`; a blend has at least one entry, thresholds rising strictly, and a
// `blendParameter` whose value (clamped to the first and last threshold) mixes the two neighbouring clips
// linearly. With `timeParameter` the state's normalised time is that parameter clamped to [0, 1]
// (scrubbed; the clock leaves it alone); otherwise the clock advances it at `speed` (default 1): a state
// whose clips all loop starts over at its end, any other holds its last pose. Parameters named by states
// must be declared.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.hpp"
#include "engine/content/Asset.hpp"

namespace Engine {

class FieldVisitor;
class LoadContext;

struct AnimatorParameter {
    std::string name;
    float defaultValue = 0.0f;
};

// One clip of a state: the state's only clip, or one entry of its blend.
struct AnimatorMotion {
    std::shared_ptr<AnimationClip> clip;
    float threshold = 0.0f;            // blend entries only
    std::vector<int> trackChannels;    // per track of the clip: its index in the controller's channels
};

struct AnimatorState {
    std::string name;
    bool blended = false;               // `blend` rather than `clip`
    std::vector<AnimatorMotion> motions;
    std::string timeParameter;          // empty: clocked
    std::string blendParameter;
    float speed = 1.0f;

    // Linked when the controller loads.
    int timeParameterIndex = -1;
    int blendParameterIndex = -1;
    bool loops = false;                 // every clip of the state loops
};

// A property of one object that some clip of the controller animates.
struct AnimatorChannel {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
};

class AnimatorController final : public Asset {
public:
    static void Fields(FieldVisitor& v);   // parameters, defaultState, states
    // Checks names and links them to indices: parameters and states, the default state, the channels.
    void OnValidate(LoadContext& ctx);

    int FindState(std::string_view name) const;       // -1 when missing
    int FindParameter(std::string_view name) const;   // -1 when missing

    std::vector<AnimatorParameter> parameters;
    std::string defaultState;
    std::vector<AnimatorState> states;

    // Linked when the controller loads.
    int defaultStateIndex = -1;
    std::vector<AnimatorChannel> channels;   // every (path, property) its clips animate, each once
};

}  // namespace Engine
