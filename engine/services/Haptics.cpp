/*
 * Plays haptic presets on a game controller or records the calls, behind one shared service.
 * Callers get the backend from Haptics::Active, which creates it on first use and keeps it until
 * SetActive replaces it. The rumble backend turns a preset into motor strengths and a duration,
 * and answers a clip with its fallback preset. Each backend guards its own state with a mutex,
 * separate from the one that guards the choice of backend.
 */
#include "engine/services/Haptics.hpp"

#include <SDL.h>

#include <utility>

#include "engine/services/Log.hpp"

namespace Engine {

namespace HapticPatterns {
std::string_view Name(PresetType preset) {
    switch (preset) {
        case PresetType::None: return "None";
        case PresetType::Selection: return "Selection";
        case PresetType::Success: return "Success";
        case PresetType::Warning: return "Warning";
        case PresetType::Failure: return "Failure";
        case PresetType::LightImpact: return "LightImpact";
        case PresetType::MediumImpact: return "MediumImpact";
        case PresetType::HeavyImpact: return "HeavyImpact";
        case PresetType::RigidImpact: return "RigidImpact";
        case PresetType::SoftImpact: return "SoftImpact";
    }
    // Reached for a value outside the enum, such as one cast from an integer.
    return "None";
}
}  // namespace HapticPatterns

using HapticPatterns::PresetType;

void RecordingHaptics::Add(Call call) {
    std::lock_guard lock(_mutex);
    // Drops the oldest half at once, so the shift of the remaining elements is paid once per 512
    // calls rather than at each one. At 1024 entries, 512 go and the new call becomes number 513.
    if (_calls.size() >= kMaxCalls) _calls.erase(_calls.begin(), _calls.begin() + kMaxCalls / 2);
    _calls.push_back(std::move(call));
}

void RecordingHaptics::SetFallbackPreset(PresetType preset) { Add({CallKind::SetFallbackPreset, preset, {}}); }

void RecordingHaptics::PlayPreset(PresetType preset) { Add({CallKind::PlayPreset, preset, {}}); }

void RecordingHaptics::PlayClip(std::string_view clipName) { Add({CallKind::PlayClip, PresetType::None, std::string(clipName)}); }

// Returns a copy made under the lock, so the caller can read it while other threads keep adding.
std::vector<RecordingHaptics::Call> RecordingHaptics::Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

void RecordingHaptics::Clear() {
    std::lock_guard lock(_mutex);
    _calls.clear();
}

SdlRumbleHaptics::Rumble SdlRumbleHaptics::RumbleFor(PresetType preset) {
    // Phones' presets are short taps of different weight; a controller's two motors approximate them:
    // the low-frequency motor gives weight, the high-frequency one gives crispness.
    switch (preset) {
        case PresetType::None: return {0, 0, 0};
        case PresetType::Selection: return {0, 0x3000, 20};
        case PresetType::LightImpact: return {0x2000, 0x4000, 30};
        case PresetType::MediumImpact: return {0x6000, 0x6000, 40};
        case PresetType::HeavyImpact: return {0xC000, 0x8000, 60};
        case PresetType::RigidImpact: return {0x4000, 0xFFFF, 25};
        case PresetType::SoftImpact: return {0x5000, 0x1000, 50};
        case PresetType::Success: return {0x4000, 0x8000, 120};
        case PresetType::Warning: return {0x8000, 0x4000, 150};
        case PresetType::Failure: return {0xFFFF, 0x6000, 250};
    }
    return {0, 0, 0};
}

// Never starts SDL's controller support itself. Joysticks that SDL does not know as game
// controllers are skipped, and a controller that fails to open lets the search go on to the next.
std::unique_ptr<SdlRumbleHaptics> SdlRumbleHaptics::OpenFirstController() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return nullptr;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            // The constructor is private, out of reach of std::make_unique. The new object takes
            // over the handle and closes it in its destructor.
            return std::unique_ptr<SdlRumbleHaptics>(new SdlRumbleHaptics(c));
        }
    }
    return nullptr;
}

SdlRumbleHaptics::~SdlRumbleHaptics() {
    if (_controller != nullptr) SDL_GameControllerClose(static_cast<SDL_GameController*>(_controller));
}

void SdlRumbleHaptics::SetFallbackPreset(PresetType preset) {
    std::lock_guard lock(_mutex);
    _fallback = preset;
}

void SdlRumbleHaptics::PlayPreset(PresetType preset) {
    const Rumble r = RumbleFor(preset);
    // None ends here without touching the motors, so it does not cut short a rumble already
    // running.
    if (r.milliseconds == 0) return;
    std::lock_guard lock(_mutex);
    // A controller without motors, or one unplugged meanwhile, just stays still.
    (void)SDL_GameControllerRumble(static_cast<SDL_GameController*>(_controller), r.lowFrequency,
                                   r.highFrequency, r.milliseconds);
}

void SdlRumbleHaptics::PlayClip(std::string_view) {
    PresetType fallback;
    {
        // The lock must end with this block: PlayPreset takes the same non-recursive mutex and
        // would deadlock if it were still held.
        std::lock_guard lock(_mutex);
        fallback = _fallback;
    }
    PlayPreset(fallback);
}

namespace Haptics {
namespace {
struct HapticsState {
    std::mutex mutex;
    std::shared_ptr<IHapticsService> active;
};
HapticsState& State() {
    static HapticsState s;
    return s;
}
}  // namespace

// The choice sticks: a controller plugged in after the recording backend was picked goes unused
// until SetActive(nullptr) forces a new choice. The returned shared_ptr keeps a backend alive for
// its caller even if another replaces it meanwhile.
std::shared_ptr<IHapticsService> Active() {
    HapticsState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.active) {
        if (auto rumble = SdlRumbleHaptics::OpenFirstController()) {
            Log::Info("Haptics: rumble on the first game controller");
            s.active = std::move(rumble);
        } else {
            s.active = std::make_shared<RecordingHaptics>();
        }
    }
    return s.active;
}

// The fallback preset lives in the backend, so it does not carry over to the replacement.
void SetActive(std::shared_ptr<IHapticsService> service) {
    HapticsState& s = State();
    std::lock_guard lock(s.mutex);
    s.active = std::move(service);
}
}  // namespace Haptics

}  // namespace Engine
