/*
 * Saves the fieldless record as a bare object; on reading, text that parses as an object gives a
 * clean report whatever keys it holds.
 */
#include "framework/save/RemoteSaveData.hpp"

#include "framework/save/SaveJson.hpp"

namespace OrvaneCore::SaveSystem {

std::string ToSaveJson(const RemoteSaveData&) { return "{}"; }

SaveReadReport FromSaveJson(std::string_view text, RemoteSaveData& out) {
    out = RemoteSaveData{};
    return ReadSaveText(text, [](SaveJsonReader&) {});
}

}  // namespace OrvaneCore::SaveSystem
