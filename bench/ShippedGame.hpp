// The shipped game scene for frame benchmarks: the real content on a fresh data folder of its own (removed
// afterwards), stepped at a fixed 60 frames a second, with the tap that starts a run.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/Input.hpp"
#include "engine/services/Storage.hpp"

namespace Bench {

struct ShippedGame {
    static constexpr float kDt = 1.0f / 60.0f;

    std::filesystem::path data;
    std::unique_ptr<Engine::Runtime> rt;

    explicit ShippedGame(const std::string& tag) {
        Engine::Content::SetRoot(ORVANE_TEST_CONTENT_DIR);
        data = std::filesystem::temp_directory_path() / ("orvane-bench-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Engine::Storage::SetPersistentDataPath(data.string());
        rt = std::make_unique<Engine::Runtime>();
        rt->GetScene().LoadSceneNow("GameScene");
        Step(2);
    }
    ~ShippedGame() {
        rt.reset();
        Engine::Storage::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) rt->Step(kDt);
    }
    // A tap on the play area: the first one starts the run.
    void Tap() {
        Engine::Input::FingerDown(0, {270, 600});
        Step(1);
        Engine::Input::FingerUp(0, {270, 600});
    }
};

}  // namespace Bench
