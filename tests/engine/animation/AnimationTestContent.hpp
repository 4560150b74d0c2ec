// A small arm for the animator's tests: a root with an animator, an upper part turned 10° about X that
// carries a hand, and a sibling no clip names. The controller "anim/Arm" has a scrubbed blend "Slap"
// (default) between a short and a long reach, a looping "Idle" and a held "Hit" played at double speed.
//
//   anim/Reach (1 s):     Upper rotation x 0 → 60 (0.5 s) → 0; Upper/Hand position y 1 (0.25 s) → 3 (0.75 s);
//                         the root's scale 2 (one key)
//   anim/ReachLong (2 s): Upper rotation x 0 → 90 (1 s) → 0; Upper/Hand position y 1 → 5; no scale track
//   anim/Idle (1 s, loops): Upper/Hand position z 0 → 2
//   anim/Hit (0.5 s):       Upper/Hand position x 1 → 3
#pragma once
#include <string>

#include "support/TestContent.hpp"

namespace AnimationTest {

inline void WriteArm(TestSupport::TempContent& content) {
    content.Write("assets/anim/Reach.json", R"({"type": "AnimationClip", "length": 1, "tracks": [
        {"path": "Upper", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]},
            {"time": 0.5, "value": [60, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]},
        {"path": "Upper/Hand", "property": "position", "keys": [{"time": 0.25, "value": [0, 1, 0]},
            {"time": 0.75, "value": [0, 3, 0]}]},
        {"path": "", "property": "scale", "keys": [{"time": 0, "value": [2, 2, 2]}]}]})");
    content.Write("assets/anim/ReachLong.json", R"({"type": "AnimationClip", "length": 2, "tracks": [
        {"path": "Upper", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]},
            {"time": 1, "value": [90, 0, 0]}, {"time": 2, "value": [0, 0, 0]}]},
        {"path": "Upper/Hand", "property": "position", "keys": [{"time": 0, "value": [0, 1, 0]},
            {"time": 2, "value": [0, 5, 0]}]}]})");
    content.Write("assets/anim/Idle.json", R"({"type": "AnimationClip", "length": 1, "loop": true, "tracks": [
        {"path": "Upper/Hand", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]},
            {"time": 1, "value": [0, 0, 2]}]}]})");
    content.Write("assets/anim/Hit.json", R"({"type": "AnimationClip", "length": 0.5, "tracks": [
        {"path": "Upper/Hand", "property": "position", "keys": [{"time": 0, "value": [1, 0, 0]},
            {"time": 0.5, "value": [3, 0, 0]}]}]})");
    content.Write("assets/anim/Arm.json", R"({"type": "AnimatorController",
        "parameters": [{"name": "MotionTime", "default": 0}, {"name": "Blend", "default": 0}],
        "defaultState": "Slap",
        "states": [
            {"name": "Slap", "timeParameter": "MotionTime", "blendParameter": "Blend",
             "blend": [{"clip": {"asset": "anim/Reach"}, "threshold": 0},
                       {"clip": {"asset": "anim/ReachLong"}, "threshold": 1}]},
            {"name": "Idle", "clip": {"asset": "anim/Idle"}},
            {"name": "Hit", "clip": {"asset": "anim/Hit"}, "speed": 2}]})");
    content.Write("templates/Arm.json", R"({"name": "Arm",
        "components": [{"type": "Animator", "controller": {"asset": "anim/Arm"}}],
        "children": [
            {"name": "Upper", "transform": {"rotation": [10, 0, 0]},
             "children": [{"name": "Hand", "transform": {"position": [0, 0.5, 0]}}]},
            {"name": "Other", "transform": {"position": [4, 5, 6]}}]})");
}

}  // namespace AnimationTest
