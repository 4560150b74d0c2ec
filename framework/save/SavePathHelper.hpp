// The file names of the five save records, each to be appended to the data folder.
#pragma once

namespace OrvaneCore::SaveSystem {

struct SavePathHelper {
    static constexpr const char* CorePath = "/CoreSaveFile.orvane";
    static constexpr const char* UpgradePath = "/UpgradeSaveFile.orvane";
    static constexpr const char* StorePath = "/StoreSaveFile.orvane";
    static constexpr const char* ZonePath = "/ZoneSaveFile.orvane";
    static constexpr const char* RemotePath = "/RemoteSaveFile.orvane";
};

}  // namespace OrvaneCore::SaveSystem
