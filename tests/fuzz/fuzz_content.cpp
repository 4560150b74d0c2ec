// The content loader. The input is the text of one content file, laid into a copy of the shipped content
// folder both as a template ("templates/fuzz.json") and as a data asset ("assets/fuzz.json"), so that its
// references reach the real templates and assets. The asset is loaded and the template built into a live
// scene (Awake and OnEnable of every component run). Bad content must end in a ContentError (or another
// FatalError a component raises for a broken precondition), never a crash or another exception.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace fs = std::filesystem;

namespace {

// The shipped folder, entry by entry as links, with room for the fuzzed file in templates/ and assets/.
class FuzzContentFolder {
public:
    FuzzContentFolder() {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        _root = base / ("orvane-fuzz-content-" + std::to_string(::getpid()));
        fs::remove_all(_root, ec);
        fs::create_directories(_root);
        const fs::path shipped = ORVANE_FUZZ_CONTENT_DIR;
        for (const auto& e : fs::directory_iterator(shipped)) {
            const std::string name = e.path().filename().string();
            if (name != "templates" && name != "assets") {
                fs::create_symlink(e.path(), _root / name);
                continue;
            }
            fs::create_directories(_root / name);
            for (const auto& inner : fs::directory_iterator(e.path()))
                fs::create_symlink(inner.path(), _root / name / inner.path().filename());
        }
        Engine::Content::SetRoot(_root);
    }
    ~FuzzContentFolder() {
        std::error_code ec;
        fs::remove_all(_root, ec);   // removes the links, never what they point to
    }
    FuzzContentFolder(const FuzzContentFolder&) = delete;
    FuzzContentFolder& operator=(const FuzzContentFolder&) = delete;

    // The shipped files stay cached from one input to the next; only the fuzzed one is read again.
    void Write(const std::string& text) const {
        std::ofstream(_root / "templates" / "fuzz.json", std::ios::binary) << text;
        std::ofstream(_root / "assets" / "fuzz.json", std::ios::binary) << text;
    }

    // Drops what the input left in the content caches before the input ends. Kept until the next input, it
    // would make most inputs end with more allocations than frees, and libFuzzer runs each such input a
    // second time to look for a leak.
    void Forget() const {
        Engine::Content::Forget("templates/fuzz.json");
        Engine::Content::Forget("assets/fuzz.json");
    }

private:
    fs::path _root;
};

const FuzzContentFolder& Folder() {
    static const FuzzContentFolder folder;
    return folder;
}

void ResetGameRegistries() {
    OrvaneCore::Helpers::OrvaneObjectHelper::ClearAll();
    OrvaneCore::Managers::Singleton::ResetAll();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    static const Fuzz::ScratchDataFolder data;   // anything a component saves stays out of the player's folder
    Folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Folder().Write(std::string(reinterpret_cast<const char*>(data), size));
    try {
        (void)Engine::Content::LoadAssetAny("fuzz");
    } catch (const Engine::FatalError&) {
    }
    ResetGameRegistries();
    {
        Engine::Runtime runtime;
        try {
            runtime.GetScene().Instantiate("fuzz");
        } catch (const Engine::FatalError&) {
        }
    }
    ResetGameRegistries();
    Folder().Forget();
    return 0;
}
