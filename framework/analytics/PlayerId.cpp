/*
 * Makes the installation's id on first request and returns the stored one afterwards. GetOrCreate
 * reads the preference and calls NewUuid only when it is empty.
 */
#include "framework/analytics/PlayerId.hpp"

#include <array>
#include <cstdint>
#include <mutex>
#include <random>

#include "engine/services/Prefs.hpp"

namespace OrvaneCore::Analytics {

std::string PlayerId::NewUuid() {
    std::random_device entropy;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t r = entropy();
        // Four draws of 32 bits fill the 16 bytes, lowest byte first.
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
    }
    // For example 0xAB becomes 0x4B, so the third group starts with 4.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);   // version 4: random
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);   // the standard variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

std::string PlayerId::GetOrCreate() {
    static std::mutex creating;
    // Held from read to save; otherwise two first callers could each make an id.
    std::lock_guard lock(creating);
    std::string id = Engine::Prefs::GetString(PreferenceKey);
    if (!id.empty()) return id;
    id = NewUuid();
    Engine::Prefs::SetString(PreferenceKey, id);
    Engine::Prefs::Save();
    return id;
}

}  // namespace OrvaneCore::Analytics
