/*
 * Turns the store record into one line of JSON and back. Both functions must use the same keys: a
 * key not found on reading keeps its default unreported, so a mismatch shows only when
 * LocalDiskSaveManager::Save compares the re-encoded text.
 */
#include "framework/save/StoreSaveData.hpp"

#include "framework/save/SaveJson.hpp"

namespace OrvaneCore::SaveSystem {

namespace {
void WriteList(SaveJsonWriter& w, std::string_view key, const std::vector<std::string>& list) {
    w.Key(key);
    w.BeginArray();
    for (const std::string& s : list) w.String(s);
    w.EndArray();
}
}  // namespace

std::string ToSaveJson(const StoreSaveData& d) {
    SaveJsonWriter w("StoreSaveData");
    w.BeginObject();
    WriteList(w, "CostumeList", d.CostumeList);
    w.Field("CurrentCostume", d.CurrentCostume);
    WriteList(w, "AccessoryList", d.AccessoryList);
    w.Field("CurrentAccessory", d.CurrentAccessory);
    w.Field("LastUnlockedCosmeticLevel", d.LastUnlockedCosmeticLevel);
    w.EndObject();
    return w.Text();
}

SaveReadReport FromSaveJson(std::string_view text, StoreSaveData& out) {
    // Resetting first makes absent keys end at the defaults instead of whatever the caller's
    // record held.
    out = StoreSaveData{};
    return ReadSaveText(text, [&out](SaveJsonReader& r) {
        r.Read("CostumeList", out.CostumeList);
        r.Read("CurrentCostume", out.CurrentCostume);
        r.Read("AccessoryList", out.AccessoryList);
        r.Read("CurrentAccessory", out.CurrentAccessory);
        // Read without bounds, a number beyond int, such as 3000000000, is noted as defaulted and
        // leaves 0 instead of being clamped.
        r.Read("LastUnlockedCosmeticLevel", out.LastUnlockedCosmeticLevel);
    });
}

}  // namespace OrvaneCore::SaveSystem
