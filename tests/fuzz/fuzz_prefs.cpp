// The preference store reading its file. Whatever "prefs.json" holds, loading it must not fail, the values
// it kept must save (a store that cannot save loses every later change) and read back the same.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/services/Prefs.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

const Fuzz::ScratchDataFolder& Folder() {
    static const Fuzz::ScratchDataFolder folder;
    return folder;
}

// Names of the keys the shipped game uses, so that typed reads meet the values the fuzzer writes.
constexpr const char* kKeys[] = {"OrvanePlayerMusic", "OrvanePlayerSound", "OrvanePlayerHaptic", "ID", "a", ""};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    Folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzz::ScratchDataFolder& folder = Folder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string file = Engine::Prefs::FilePath();
    std::ofstream(file, std::ios::binary) << bytes;

    struct Seen {
        bool has;
        int i;
        float f;
        std::string s;
        bool operator==(const Seen&) const = default;
    };
    const auto seen = [](const char* key) {
        return Seen{Engine::Prefs::HasKey(key), Engine::Prefs::GetInt(key, -7), Engine::Prefs::GetFloat(key, -7.5f),
                    Engine::Prefs::GetString(key, "default")};
    };
    Engine::Prefs::Load();
    Seen before[std::size(kKeys)];
    for (size_t k = 0; k < std::size(kKeys); ++k) before[k] = seen(kKeys[k]);

    Fuzz::Check(Engine::Prefs::Save(), "the preferences read from a file could not be saved");

    Engine::Prefs::Load();
    for (size_t k = 0; k < std::size(kKeys); ++k)
        Fuzz::Check(seen(kKeys[k]) == before[k], std::string("the saved preference \"") + kKeys[k] + "\" read back differently");
    folder.Clear();
    return 0;
}
