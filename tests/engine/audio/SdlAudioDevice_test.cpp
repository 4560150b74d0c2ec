// SDL's output, opened on its dummy driver (no sound card needed), and the start-up choice of device.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "engine/services/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/audio/SdlAudioDevice.hpp"

using namespace Engine;

namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriverEnv {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive the change.
    explicit AudioDriverEnv(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) _old = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    // A variable that was not set before is removed again, not left empty. Shutting audio down
    // here keeps a device opened under this driver from reaching the next test.
    ~AudioDriverEnv() {
        if (_old) setenv("SDL_AUDIODRIVER", _old->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
        Audio::Shutdown();
    }

private:
    // Empty means the variable was not set, which differs from set to an empty string.
    std::optional<std::string> _old;
};

// Builds a quiet sine directly in memory, so these tests need no content files. The sample count
// is seconds times the sample rate, rounded down.
std::shared_ptr<AudioClip> Tone(float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * Audio::kSampleRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
    return std::make_shared<AudioClip>("tone", Audio::kSampleRate, std::move(s));
}

// Polls every 2 ms until done returns true, and gives up with false after the limit so that a
// stuck audio thread fails the test instead of hanging it. The condition is checked at least once
// and may have side effects, as in the last test.
template <class F>
bool WaitFor(F done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(SdlAudioDevice, OpensOnTheDummyDriverOrSaysWhyNot) {
    AudioDriverEnv env("dummy");
    std::string error;
    // Declared after env, so the device closes before the old driver setting is restored.
    auto device = SdlAudioDevice::Open(Audio::kSampleRate, &error);
    if (!device) {
        EXPECT_FALSE(error.empty());
        GTEST_SKIP() << "SDL's dummy audio driver is not available: " << error;
    }
    EXPECT_EQ(device->Kind(), "sdl");
    EXPECT_EQ(device->DriverName(), "dummy");
    EXPECT_EQ(device->SampleRate(), Audio::kSampleRate);
}

TEST(SdlAudioDevice, WithoutAnOutputTheGameRunsSilentAndSaysSoOnce) {
    // SDL reads the driver name when its audio starts, so with audio already running the bad name
    // below would have no effect.
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "SDL audio is already running in this process";
    AudioDriverEnv env("no-such-driver");
    LogCapture log;
    AudioDevice& first = Audio::Start(false);
    EXPECT_EQ(first.Kind(), "null");
    // A second start must not repeat the warning; the count below stays at one.
    Audio::Start(false);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("no sound device could be opened"), std::string::npos);
    EXPECT_NE(log.Warnings()[0].find("the game runs silent"), std::string::npos);

    // Silent, but still keeping time: a source's clip ends when it should.
    Runtime rt;
    AudioSource& s = rt.GetScene().CreateGameObject("Sfx").AddComponent<AudioSource>();
    s.PlayOneShot(Tone(0.1f));
    // Six frames of 1/60 s add up to the clip's 0.1 s.
    for (int i = 0; i < 6; ++i) rt.Step(1.0f / 60.0f);
    EXPECT_FALSE(s.IsPlaying());
    ASSERT_NE(Audio::NullDevice(), nullptr);
    EXPECT_EQ(Audio::NullDevice()->Records().size(), 1u);
}

TEST(SdlAudioDevice, HeadlessStartUpChoosesTheNullDeviceQuietly) {
    LogCapture log;
    // Clears any device left from earlier, so that the next call has to choose one.
    Audio::Shutdown();
    EXPECT_EQ(Audio::Start(true).Kind(), "null");
    EXPECT_NE(Audio::NullDevice(), nullptr);
    EXPECT_TRUE(log.Warnings().empty());
    Audio::Shutdown();
}

// The callback runs on SDL's audio thread; voices started and stopped on this thread end there.
TEST(SdlAudioDeviceThread, PlaysToTheEndAndStopsVoicesOfADestroyedSourceOnTheAudioThread) {
    AudioDriverEnv env("dummy");
    std::string error;
    auto opened = SdlAudioDevice::Open(Audio::kSampleRate, &error);
    if (!opened) GTEST_SKIP() << "SDL's dummy audio driver is not available: " << error;
    // Ownership moves to Audio on the next line; this plain pointer stays usable until the device
    // is replaced at the end of the test.
    SdlAudioDevice* device = opened.get();
    Audio::SetDevice(std::move(opened));

    auto shortClip = Tone(0.05f);
    std::weak_ptr<AudioClip> watchShort = shortClip;
    VoiceHandle v = device->Play(shortClip, {"direct"});
    shortClip.reset();
    EXPECT_TRUE(device->IsPlaying(v));
    EXPECT_TRUE(WaitFor([&] { return !device->IsPlaying(v); })) << "the audio thread never finished the clip";
    // No time has to pass here, since the callback does the playing; the call lets the device drop
    // the clip of the finished voice.
    device->Update(0.0f);
    EXPECT_TRUE(watchShort.expired());

    {
        // The inner block ends the runtime, and with it the scene, before the device is closed.
        Runtime rt;
        AudioSource& s = rt.GetScene().CreateGameObject("Loop").AddComponent<AudioSource>();
        s.clip = Tone(0.2f);
        s.loop = true;
        s.Play();
        std::weak_ptr<AudioClip> watchLoop = s.clip;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));   // let the callback pick it up
        EXPECT_TRUE(s.IsPlaying());
        // With the source's own reference gone, the playing voice is what keeps the clip alive.
        s.clip.reset();
        Scene::Destroy(&s.gameObject());
        // The voice stops counting as playing at once, even though the audio thread may still hold
        // it.
        EXPECT_EQ(device->PlayingCount(), 0);
        // The audio thread lets go of the voice on its next buffer; only then is the clip freed.
        EXPECT_TRUE(WaitFor([&] {
            // Update is repeated on every poll because a single call could come before the audio
            // thread has let go.
            device->Update(0.0f);
            return watchLoop.expired();
        }));
    }
    Audio::SetDevice(nullptr);   // closes the device while nothing plays
}

}  // namespace
