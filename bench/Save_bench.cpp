// Costs of the save files: writing and reading all five records through their files (each write is an
// atomic, synced replace), and the JSON text work alone without the disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/services/Storage.hpp"
#include "framework/save/CoreSaveData.hpp"
#include "framework/save/LocalDiskSaveManager.hpp"
#include "framework/save/RemoteSaveData.hpp"
#include "framework/save/SavePathHelper.hpp"
#include "framework/save/StoreSaveData.hpp"
#include "framework/save/UpgradeSaveData.hpp"
#include "framework/save/ZoneSaveData.hpp"

namespace {

using namespace OrvaneCore::SaveSystem;

// Records as a player who has played for a while would have them.
struct Records {
    CoreSaveData core;
    UpgradeSaveData upgrades;
    StoreSaveData store;
    // zone and remote keep the values their default constructors give them; the constructor below
    // fills only the other three records.
    ZoneSaveData zone;
    RemoteSaveData remote;

    Records() {
        core.LevelNumber = 137;
        core.LevelIndex = 12;
        core.IsRandom = true;
        core.HighDistance = 412.75f;
        core.LevelEndCompleteCount = 120;
        core.Score = 98765.43f;
        core.HandStartLevelIndex = 6;
        core.HandStartLevelXp = 37.5f;
        // Each name goes into both lists, so the six names give 6 + 6 = 12 entries to write and
        // parse.
        for (const char* name : {"FireRate", "Bullet_Power", "Range", "Income", "HandLevel", "Capacity"}) {
            upgrades.UpgradeList.push_back({name, 17});
            upgrades.UpgradeButtonSaveList.push_back({name, 3});
        }
        store.CostumeList = {"default", "ninja", "robot", "pirate"};
        // The current costume and the current accessory below are both entries of the lists set
        // beside them, so the record agrees with itself.
        store.CurrentCostume = "robot";
        store.AccessoryList = {"hat", "cape"};
        store.CurrentAccessory = "cape";
        store.LastUnlockedCosmeticLevel = 40;
    }
};

// Points the process-wide storage path at a temporary folder for as long as it lives. The process
// id in the name keeps two runs at the same time out of each other's files. It must be declared
// before the managers, as both disk benchmarks do, so that the path is set when they are built and
// the folder outlives them.
struct Folder {
    Folder() {
        path = std::filesystem::temp_directory_path() / ("orvane-save-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        Engine::Storage::SetPersistentDataPath(path.string());
    }
    ~Folder() {
        // The path is changed before the folder is deleted, so that storage is not left set to a
        // folder that is gone.
        Engine::Storage::SetPersistentDataPath("");
        std::error_code ec;
        // The overload with an error code does not throw on a file system error, which matters in
        // a destructor.
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

struct Managers {
    LocalDiskSaveManager core{SavePathHelper::CorePath};
    LocalDiskSaveManager upgrades{SavePathHelper::UpgradePath};
    LocalDiskSaveManager store{SavePathHelper::StorePath};
    LocalDiskSaveManager zone{SavePathHelper::ZonePath};
    LocalDiskSaveManager remote{SavePathHelper::RemotePath};

    bool SaveAll(const Records& r) {
        // A single & evaluates both sides, so all five saves run even if one fails; && would stop
        // at the first failure and leave later files unwritten. The language sets no order between
        // the five calls, so none may depend on another.
        return core.Save(r.core) & upgrades.Save(r.upgrades) & store.Save(r.store) & zone.Save(r.zone) &
               remote.Save(r.remote);
    }
};

void BM_SaveAllFiveRecords(benchmark::State& state) {
    Folder folder;
    Managers m;
    Records r;
    for (auto _ : state) {
        if (!m.SaveAll(r)) state.SkipWithError("save failed");
    }
    // One iteration handles five records, so 100 iterations count as 500 items and the reported
    // rate is records per second.
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_SaveAllFiveRecords)->Unit(benchmark::kMicrosecond);

void BM_LoadAllFiveRecords(benchmark::State& state) {
    Folder folder;
    Managers m;
    Records r;
    // The files must exist before the first load. Timing starts with the loop, so this write is
    // not measured, and an error set here makes the loop run zero times.
    if (!m.SaveAll(r)) state.SkipWithError("save failed");
    for (auto _ : state) {
        auto c = m.core.Load<CoreSaveData>();
        auto u = m.upgrades.Load<UpgradeSaveData>();
        auto s = m.store.Load<StoreSaveData>();
        auto z = m.zone.Load<ZoneSaveData>();
        auto rm = m.remote.Load<RemoteSaveData>();
        if (!c || !u || !s || !z || !rm) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(u);
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_LoadAllFiveRecords)->Unit(benchmark::kMicrosecond);

// The text work of a save (write, then the check that parses it back) without the disk.
void BM_SaveTextAllFiveRecords(benchmark::State& state) {
    Records r;
    for (auto _ : state) {
        std::string texts[] = {ToSaveJson(r.core), ToSaveJson(r.upgrades), ToSaveJson(r.store),
                               ToSaveJson(r.zone), ToSaveJson(r.remote)};
        // New targets in every round, so each parse fills a default record and not one left full
        // by the round before.
        CoreSaveData c;
        UpgradeSaveData u;
        StoreSaveData s;
        benchmark::DoNotOptimize(FromSaveJson(texts[0], c));
        benchmark::DoNotOptimize(FromSaveJson(texts[1], u));
        benchmark::DoNotOptimize(FromSaveJson(texts[2], s));
        // Nothing else reads the zone and remote texts, so this keeps the compiler from dropping
        // the work of making them.
        benchmark::DoNotOptimize(texts);
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_SaveTextAllFiveRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
