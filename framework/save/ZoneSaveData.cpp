/*
 * Writes an empty object whatever the list holds; reading resets the record before parsing, so the
 * list is emptied even when the text is unreadable.
 */
#include "framework/save/ZoneSaveData.hpp"

#include "framework/save/SaveJson.hpp"

namespace OrvaneCore::SaveSystem {

std::string ToSaveJson(const ZoneSaveData&) { return "{}"; }

SaveReadReport FromSaveJson(std::string_view text, ZoneSaveData& out) {
    out = ZoneSaveData{};
    return ReadSaveText(text, [](SaveJsonReader&) {});
}

}  // namespace OrvaneCore::SaveSystem
