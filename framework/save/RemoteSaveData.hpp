// A record without fields, kept so its file "/RemoteSaveFile.orvane" (an empty object) exists like the
// others.
#pragma once
#include <string>
#include <string_view>

#include "framework/save/BaseSaveData.hpp"
#include "framework/save/SaveReadReport.hpp"

namespace OrvaneCore::SaveSystem {

struct RemoteSaveData : BaseSaveData {};

std::string ToSaveJson(const RemoteSaveData& data);
SaveReadReport FromSaveJson(std::string_view text, RemoteSaveData& out);

}  // namespace OrvaneCore::SaveSystem
