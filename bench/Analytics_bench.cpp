// Costs of the studio's event recorder on the game's thread: recording one event while another thread
// keeps draining and sending (the sender busy), and turning one level's batch into its request body.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/services/Storage.hpp"
#include "framework/analytics/AnalyticsOutbox.hpp"
#include "framework/analytics/OrvaneInGameEventManager.hpp"

namespace {

using OrvaneCore::Analytics::AnalyticsOutbox;
using OrvaneCore::Analytics::OrvaneInGameEventManager;

// A data folder of its own for the benchmark's life (without a host, sent requests are recorded there).
class BenchData {
public:
    BenchData() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "orvane-bench-analytics-XXXXXX").string();
        _path = ::mkdtemp(tmpl.data());
        Engine::Storage::SetPersistentDataPath(_path);
        AnalyticsOutbox::Reset();
        OrvaneInGameEventManager::Reset();
        OrvaneInGameEventManager::InitializeIfNeeded();   // the player id exists before play, as in the game
    }
    ~BenchData() {
        OrvaneInGameEventManager::Reset();
        Engine::Storage::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }

private:
    std::string _path;
};

void BM_RecordOneEventWhileTheSenderIsBusy(benchmark::State& state) {
    BenchData data;
    std::atomic<bool> stop{false};
    std::thread sender([&] {
        while (!stop.load()) OrvaneInGameEventManager::LoopQueues();
    });
    for (auto _ : state) OrvaneInGameEventManager::EventHappened("tap", "door", "");
    stop = true;
    sender.join();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordOneEventWhileTheSenderIsBusy);

void BM_LevelBatchBody(benchmark::State& state) {
    using Clock = std::chrono::system_clock;
    const std::vector<OrvaneCore::Analytics::OrvaneInGameOneTimeEventDto> batch{
        {"level_started", "", Clock::now(), "", 12}, {"level_completed", "", Clock::now(), "", 12}};
    for (auto _ : state) {
        OrvaneCore::Analytics::OrvaneInGameEventDto dto{"orvane-arm-runner", "1ec4b3cd-0576-47c2-a0b1-29847dcc877d", 12, "android", {}, {}};
        for (const auto& e : batch) dto.OneTimeEvents.push_back(OrvaneInGameEventManager::Encode(e));
        benchmark::DoNotOptimize(OrvaneInGameEventManager::Body(dto));
    }
}
BENCHMARK(BM_LevelBatchBody);

}  // namespace
