// The installation's player id, which both studio reporters send: a random UUID made once per
// installation and kept in the preference "ID".
#pragma once
#include <string>

namespace OrvaneCore::Analytics {

class PlayerId {
public:
    static constexpr const char* PreferenceKey = "ID";

    // The stored id; when there is none (or it is empty) a new one is made, stored and saved at once, so that
    // it survives a crash. Never empty. Safe to call from any thread: two callers get the same id.
    static std::string GetOrCreate();

    // A new random UUID in its usual text form (8-4-4-4-12 lowercase hexadecimal digits, version 4). Drawn
    // from the system's entropy, not the game's seeded generator, which would give every installation the
    // same id.
    static std::string NewUuid();
};

}  // namespace OrvaneCore::Analytics
