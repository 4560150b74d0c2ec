// The wheel's arms at full strength: 100 arms, each an animator whose slap state is scrubbed and blended
// between a short and a long reach, over four jointed parts. One frame: both parameters of every arm set
// through their indices, then the animator phase.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorSystem.hpp"
#include "engine/content/Content.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"

namespace {

using namespace Engine;

// Two clips over Upper, Upper/Fore, Upper/Fore/Wrist (rotations) and Upper/Fore/Wrist/Hand (position).
std::string Clip(float reach) {
    // Builds one rotation track as JSON text. The first angle goes from 0 to -20 at time 0.17, up
    // to the peak at 0.5 and back to 0 at 1, so the clip ends in the pose it started from. The
    // peak is spliced in as printed by std::to_string, so 70 becomes 70.000000.
    auto turn = [](const char* path, float peak) {
        const std::string p = std::to_string(peak);
        return std::string(R"({"path": ")") + path + R"(", "property": "rotation", "keys": [
            {"time": 0, "value": [0, 0, 0]}, {"time": 0.17, "value": [-20, 0, 0]},
            {"time": 0.5, "value": [)" + p + R"(, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]})";
    };
    const std::string r = std::to_string(reach);
    // Both clips share the same paths, key times and rotations. Only the hand's middle key depends
    // on the reach: at time 0.5 its second coordinate is 2 in the short clip and 6 in the long
    // one.
    return R"({"type": "AnimationClip", "length": 1, "tracks": [)" + turn("Upper", 70) + "," + turn("Upper/Fore", 30) + "," +
           turn("Upper/Fore/Wrist", 15) + R"(, {"path": "Upper/Fore/Wrist/Hand", "property": "position", "keys": [
            {"time": 0, "value": [0, 1, 0]}, {"time": 0.5, "value": [0, )" + r + R"(, 0]}, {"time": 1, "value": [0, 1, 0]}]}]})";
}

// The folder is written once, on the first call, because the static is initialised by the lambda;
// later calls only return the path. The process id in the name keeps two runs at the same time
// apart.
std::filesystem::path BenchContent() {
    static std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("orvane-bench-animation-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "templates");
        std::filesystem::create_directories(d / "assets" / "anim");
        // Each stream is a temporary that closes at the end of its statement, so every file is
        // complete before the path is returned. The folders must exist first, since an ofstream
        // does not create them.
        std::ofstream(d / "project.json") << R"({"scenes": []})";
        std::ofstream(d / "assets" / "anim" / "Short.json") << Clip(2);
        std::ofstream(d / "assets" / "anim" / "Long.json") << Clip(6);
        // The parameter names here must match those the benchmark looks up, and the thresholds 0
        // and 1 span the blend values it sets.
        std::ofstream(d / "assets" / "anim" / "Arm.json") << R"({"type": "AnimatorController",
            "parameters": [{"name": "MotionTime"}, {"name": "Blend"}], "defaultState": "Slap",
            "states": [{"name": "Slap", "timeParameter": "MotionTime", "blendParameter": "Blend",
                        "blend": [{"clip": {"asset": "anim/Short"}, "threshold": 0},
                                  {"clip": {"asset": "anim/Long"}, "threshold": 1}]}]})";
        // The nested child names spell the track paths, such as Upper/Fore/Wrist/Hand, counted
        // from below the object that holds the animator.
        std::ofstream(d / "templates" / "Arm.json") << R"({"name": "Arm",
            "components": [{"type": "Animator", "controller": {"asset": "anim/Arm"}}],
            "children": [{"name": "Upper", "children": [{"name": "Fore", "children": [{"name": "Wrist",
                "children": [{"name": "Hand"}]}]}]}]})";
        return d;
    }();
    return dir;
}

void BM_AnimatorsHundredScrubbedBlendedArmsOneFrame(benchmark::State& state) {
    Content::SetRoot(BenchContent());
    Runtime rt;
    std::vector<Animator*> arms;
    for (int i = 0; i < 100; ++i) arms.push_back(rt.GetScene().Instantiate("Arm").GetComponent<Animator>());
    // Indices taken from the first arm serve all of them, because every arm comes from the same
    // template and controller. Looking them up here keeps the name search out of the timed loop.
    const int motionTime = arms[0]->ParameterIndex("MotionTime");
    const int blend = arms[0]->ParameterIndex("Blend");
    AnimatorSystem& system = *AnimatorSystem::Current();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < arms.size(); ++i) {
            // Each arm at its own place on the wheel, so every part moves every frame.
            const float phase = static_cast<float>((frame + static_cast<int>(i) * 7) % 60) / 60.0f;
            // The phase runs from 0 to 59/60. In frame 1, arm 0 gets 1/60 and arm 10 gets 71 % 60
            // = 11, so 11/60. The blend runs the other way, from 1 down to 1/60.
            arms[i]->SetFloat(motionTime, phase);
            arms[i]->SetFloat(blend, 1.0f - phase);
        }
        system.Tick();
    }
    // The factor must equal the number of arms made above, so that the rate counts single arms.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_AnimatorsHundredScrubbedBlendedArmsOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
