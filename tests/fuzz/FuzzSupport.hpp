// Shared pieces of the fuzz targets: a quiet log, a scratch data folder on a memory file system where there
// is one (so the synced writes of the save code cost little per input), and a check that stops the fuzzer
// with a finding when a property of the code under test does not hold.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/services/Log.hpp"
#include "engine/services/Storage.hpp"

namespace Fuzz {

// A finding: the reason on standard error, then abort, which libFuzzer reports with the input.
[[noreturn]] inline void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz property failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void Check(bool holds, std::string_view what) {
    if (!holds) Fail(what);
}

// Errors and warnings that bad input is expected to produce are not printed: the log still runs.
inline void QuietLog() { Engine::Log::SetPrintLevel(static_cast<Engine::LogLevel>(3)); }

// A fresh folder for this process, made the game's data folder; emptied with Clear() after each input.
class ScratchDataFolder {
public:
    ScratchDataFolder() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        _path = base / ("orvane-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_path, ec);
        std::filesystem::create_directories(_path);
        Engine::Storage::SetPersistentDataPath(_path.string());
    }
    ~ScratchDataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string File(std::string_view name) const { return (_path / std::string(name)).string(); }

    void Clear() const {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(_path, ec)) std::filesystem::remove_all(e.path(), ec);
    }

private:
    std::filesystem::path _path;
};

}  // namespace Fuzz
