// The haptics service: preset vibration patterns and authored clips. Backends: SDL game-controller rumble
// when a controller is present, otherwise a recording backend that keeps every call (tests read it).
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/EnumNames.hpp"

namespace Engine {

namespace HapticPatterns {
enum class PresetType {
    None,
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

std::string_view Name(PresetType preset);   // "LightImpact", …
}  // namespace HapticPatterns

class IHapticsService {
public:
    virtual ~IHapticsService() = default;
    // The preset played instead of a clip on devices that cannot play clips.
    virtual void SetFallbackPreset(HapticPatterns::PresetType preset) = 0;
    virtual void PlayPreset(HapticPatterns::PresetType preset) = 0;
    virtual void PlayClip(std::string_view clipName) = 0;
};

class RecordingHaptics final : public IHapticsService {
public:
    enum class CallKind { SetFallbackPreset, PlayPreset, PlayClip };
    struct Call {
        CallKind kind;
        HapticPatterns::PresetType preset = HapticPatterns::PresetType::None;   // SetFallbackPreset, PlayPreset
        std::string clip;                                                       // PlayClip
    };

    // A long headless run keeps the newest calls only, as the null audio device keeps its newest plays: a few
    // levels' worth, so that what a session holds does not grow with the levels it plays.
    static constexpr size_t kMaxCalls = 1024;

    void SetFallbackPreset(HapticPatterns::PresetType preset) override;
    void PlayPreset(HapticPatterns::PresetType preset) override;
    void PlayClip(std::string_view clipName) override;

    std::vector<Call> Calls() const;
    void Clear();

private:
    void Add(Call call);

    mutable std::mutex _mutex;
    std::vector<Call> _calls;
};

// Rumbles the first game controller. It cannot play authored clips, so a clip plays the fallback preset.
class SdlRumbleHaptics final : public IHapticsService {
public:
    struct Rumble {
        unsigned short lowFrequency;    // 0..0xFFFF motor strength
        unsigned short highFrequency;
        unsigned int milliseconds;
    };
    static Rumble RumbleFor(HapticPatterns::PresetType preset);

    // Opens the first game controller; null when SDL's controller support is not running or none is there.
    static std::unique_ptr<SdlRumbleHaptics> OpenFirstController();
    ~SdlRumbleHaptics() override;
    SdlRumbleHaptics(const SdlRumbleHaptics&) = delete;
    SdlRumbleHaptics& operator=(const SdlRumbleHaptics&) = delete;

    void SetFallbackPreset(HapticPatterns::PresetType preset) override;
    void PlayPreset(HapticPatterns::PresetType preset) override;
    void PlayClip(std::string_view clipName) override;

private:
    explicit SdlRumbleHaptics(void* controller) : _controller(controller) {}
    std::mutex _mutex;
    void* _controller;   // SDL_GameController*
    HapticPatterns::PresetType _fallback = HapticPatterns::PresetType::SoftImpact;
};

namespace Haptics {
// The active backend; until one is set, SDL rumble if a controller is present, else a recording backend.
std::shared_ptr<IHapticsService> Active();
// Replaces the active backend; nullptr goes back to choosing one on the next Active() call.
void SetActive(std::shared_ptr<IHapticsService> service);
}  // namespace Haptics

}  // namespace Engine

ORVANE_ENUM_NAMES(Engine::HapticPatterns::PresetType, {Engine::HapticPatterns::PresetType::None, "None"},
                  {Engine::HapticPatterns::PresetType::Selection, "Selection"},
                  {Engine::HapticPatterns::PresetType::Success, "Success"},
                  {Engine::HapticPatterns::PresetType::Warning, "Warning"},
                  {Engine::HapticPatterns::PresetType::Failure, "Failure"},
                  {Engine::HapticPatterns::PresetType::LightImpact, "LightImpact"},
                  {Engine::HapticPatterns::PresetType::MediumImpact, "MediumImpact"},
                  {Engine::HapticPatterns::PresetType::HeavyImpact, "HeavyImpact"},
                  {Engine::HapticPatterns::PresetType::RigidImpact, "RigidImpact"},
                  {Engine::HapticPatterns::PresetType::SoftImpact, "SoftImpact"})
