// Zone progress. Its one field is a list of records of its own type, which the save format cannot hold, so
// the file "/ZoneSaveFile.orvane" is always an empty object and the list is empty after a load.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/save/BaseSaveData.hpp"
#include "framework/save/SaveReadReport.hpp"

namespace OrvaneCore::SaveSystem {

struct ZoneSaveData : BaseSaveData {
    std::vector<ZoneSaveData> ZoneSaveDataList;   // not saved
};

std::string ToSaveJson(const ZoneSaveData& data);
SaveReadReport FromSaveJson(std::string_view text, ZoneSaveData& out);

}  // namespace OrvaneCore::SaveSystem
