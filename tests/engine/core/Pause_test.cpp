// A runtime without the application's focus holds the game still and, when the focus comes back, goes on
// from exactly where it stopped: the same frames played give the same state with or without a pause between.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/services/Input.hpp"
#include "engine/tween/Tweens.hpp"
#include "support/TestContent.hpp"

using namespace Engine;

namespace {

// Something of every kind that moves with the game: per-frame and per-step motion, a game-time and a
// real-time routine, a scaled and an unscaled tween, and the fingers it hears.
class Mover : public Component {
public:
    void Update() override { z += 3.0f * Time::DeltaTime(); }
    void FixedUpdate() override { ++fixedSteps; }
    Routine Waits() {
        co_await WaitForSeconds{0.5f};
        log.push_back("game-time wait over at frame " + std::to_string(Time::FrameCount()));
        co_await WaitForSecondsRealtime{0.5f};
        log.push_back("real-time wait over at frame " + std::to_string(Time::FrameCount()));
    }
    float z = 0.0f;
    int fixedSteps = 0;
    float scaledTween = 0.0f, unscaledTween = 0.0f;
    std::vector<std::string> log;
};

struct Snapshot {
    float z, scaledTween, unscaledTween;
    int fixedSteps, frames, touches;
    std::vector<std::string> log;
    bool operator==(const Snapshot&) const = default;
};

// Plays `before` frames, then `paused` frames without focus (fingers pressed meanwhile), then `after`.
Snapshot Play(int before, int paused, int after, std::vector<std::string>* fingerLog = nullptr) {
    Runtime rt;
    auto& m = rt.GetScene().CreateGameObject("Mover").AddComponent<Mover>();
    ConnectionList c;
    if (fingerLog) {
        c.Add(Input::OnFingerDown().Add([fingerLog](const Touch& t) { fingerLog->push_back("down " + std::to_string(t.fingerId)); }));
        c.Add(Input::OnFingerUp().Add([fingerLog](const Touch& t) {
            fingerLog->push_back(std::string(t.phase == TouchPhase::Canceled ? "canceled " : "up ") + std::to_string(t.fingerId));
        }));
    }
    rt.Step(1.0f / 60);
    m.StartRoutine(m.Waits());
    Tweens::Get().Value(0.0f, 1.0f, 1.0f, [&m](float v) { m.scaledTween = v; });
    Tweens::Get().Value(0.0f, 1.0f, 1.0f, [&m](float v) { m.unscaledTween = v; }).SetUpdate(true);
    Input::FingerDown(0, {100.0f, 100.0f});   // held when the focus goes
    TestSupport::StepFrames(rt, before);
    rt.SendApplicationFocus(false);
    for (int i = 0; i < paused; ++i) {
        Input::FingerDown(1, {200.0f, 200.0f});   // a window without focus hears nothing
        Input::FingerUp(1, {200.0f, 200.0f});
        rt.Step(1.0f / 60);
    }
    rt.SendApplicationFocus(true);
    TestSupport::StepFrames(rt, after);
    return {m.z, m.scaledTween, m.unscaledTween, m.fixedSteps, Time::FrameCount(), Input::TouchCount(), m.log};
}

TEST(RuntimePause, AnUnfocusedRuntimeHoldsEverythingAndResumesExactlyWhereItWas) {
    std::vector<std::string> fingers;
    const Snapshot straight = Play(20, 0, 40);
    const Snapshot held = Play(20, 300, 40, &fingers);
    EXPECT_EQ(held, straight) << "five seconds without focus changed the run";
    EXPECT_EQ(held.frames, 61);
    // The finger held at the pause was let go as canceled; the presses while unfocused never arrived.
    EXPECT_EQ(fingers, (std::vector<std::string>{"down 0", "canceled 0"}));

    // And while it is paused, nothing moves at all.
    Runtime rt;
    auto& m = rt.GetScene().CreateGameObject("Mover").AddComponent<Mover>();
    TestSupport::StepFrames(rt, 10);
    rt.SendApplicationFocus(false);
    EXPECT_TRUE(rt.Paused());
    const float z = m.z;
    const int steps = m.fixedSteps;
    const double realTime = Time::UnscaledTime();
    TestSupport::StepFrames(rt, 120);
    EXPECT_EQ(m.z, z);
    EXPECT_EQ(m.fixedSteps, steps);
    EXPECT_EQ(Time::UnscaledTime(), realTime);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    rt.SendApplicationFocus(true);
    EXPECT_FALSE(rt.Paused());
    rt.Step(1.0f / 60);
    EXPECT_GT(m.z, z);
}

TEST(RuntimePause, SoundsHoldWhilePausedAndPlayOnFromTheSameSampleAfter) {
    Runtime rt;
    rt.Service<AudioSystem>();
    NullAudioDevice& device = Audio::UseNullDevice();
    // Half a second of sound, started just before the focus goes.
    auto clip = std::make_shared<AudioClip>("half-second", Audio::kSampleRate, std::vector<float>(Audio::kSampleRate / 2, 0.5f));
    const VoiceHandle voice = device.Play(clip, {});
    TestSupport::StepFrames(rt, 6);   // 0.1 s heard
    rt.SendApplicationFocus(false);
    TestSupport::StepFrames(rt, 600);
    EXPECT_TRUE(device.Mixer().Paused());
    EXPECT_TRUE(device.IsPlaying(voice)) << "ten seconds without focus used up the sound";
    // An output device's callback keeps asking for samples meanwhile: it gets silence, the voice holds.
    std::vector<float> out(1024, 1.0f);
    device.Mixer().Mix(out.data(), 1024, 1);
    EXPECT_EQ(out, std::vector<float>(1024, 0.0f));
    EXPECT_TRUE(device.IsPlaying(voice));
    rt.SendApplicationFocus(true);
    TestSupport::StepFrames(rt, 23);   // 0.1 + 0.383 s: not yet over (the mixed silence took none of it)
    EXPECT_FALSE(device.Mixer().Paused());
    EXPECT_TRUE(device.IsPlaying(voice));
    TestSupport::StepFrames(rt, 2);
    EXPECT_FALSE(device.IsPlaying(voice));
    Audio::Shutdown();
}

}  // namespace
