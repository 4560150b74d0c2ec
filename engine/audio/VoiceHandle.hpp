// A handle to one play of a clip on a mixer. A handle of a voice that has ended, or of another mixer,
// simply reads as stopped, so holding a stale one is harmless.
#pragma once
#include <cstdint>

namespace Engine {

struct VoiceHandle {
    uint32_t mixer = 0;   // 0: no voice
    uint32_t slot = 0;
    uint32_t generation = 0;

    bool IsValid() const { return mixer != 0; }
    friend bool operator==(const VoiceHandle&, const VoiceHandle&) = default;
};

}  // namespace Engine
