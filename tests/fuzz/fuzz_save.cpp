// The save readers. Any text read into any of the five records must give a record that saves and reads
// back unchanged (otherwise every later save of it would be refused), and a core save file of any content,
// loaded from the data folder and saved over, must save, and when it did not read cleanly its original
// bytes must stay in the folder (in the copy or the file kept aside).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "framework/save/CoreSaveData.hpp"
#include "framework/save/LocalDiskSaveManager.hpp"
#include "framework/save/RemoteSaveData.hpp"
#include "framework/save/SavePathHelper.hpp"
#include "framework/save/StoreSaveData.hpp"
#include "framework/save/UpgradeSaveData.hpp"
#include "framework/save/ZoneSaveData.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

using namespace OrvaneCore::SaveSystem;

const Fuzz::ScratchDataFolder& Folder() {
    static const Fuzz::ScratchDataFolder folder;
    return folder;
}

template <class Record>
void ReadsBackAsWritten(std::string_view text, const char* name) {
    Record read;
    (void)FromSaveJson(text, read);
    const std::string written = ToSaveJson(read);
    Record back;
    const SaveReadReport report = FromSaveJson(written, back);
    Fuzz::Check(report.Clean(), std::string(name) + ": the written text does not read back cleanly: " + written);
    Fuzz::Check(ToSaveJson(back) == written, std::string(name) + ": the written text reads back as another record: " + written);
}

std::string Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool FolderHolds(const std::filesystem::path& dir, const std::string& bytes) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && Bytes(e.path()) == bytes) return true;
    return false;
}

void CoreFileSurvives(std::string_view text) {
    const Fuzz::ScratchDataFolder& folder = Folder();
    const std::string bytes(text);
    LocalDiskSaveManager manager(SavePathHelper::CorePath);
    std::ofstream(manager.GetInGameSaveDataPath(), std::ios::binary) << bytes;
    const CoreSaveData record = manager.Load<CoreSaveData>().value_or(CoreSaveData{});
    Fuzz::Check(manager.Save(record), "a loaded core record could not be saved");
    CoreSaveData reread;
    if (!FromSaveJson(text, reread).Clean())
        Fuzz::Check(FolderHolds(folder.Path(), bytes), "the original of an unclean core save file is gone after a load and a save");
    folder.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    Folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadsBackAsWritten<CoreSaveData>(text, "CoreSaveData");
    ReadsBackAsWritten<UpgradeSaveData>(text, "UpgradeSaveData");
    ReadsBackAsWritten<StoreSaveData>(text, "StoreSaveData");
    ReadsBackAsWritten<ZoneSaveData>(text, "ZoneSaveData");
    ReadsBackAsWritten<RemoteSaveData>(text, "RemoteSaveData");
    // The trip through the data folder costs as much as the five readings together: one input in eight takes
    // it (chosen by the input's hash, so a finding reproduces).
    if (std::hash<std::string_view>{}(text) % 8 == 0) CoreFileSurvives(text);
    return 0;
}
