/*
 * Saves two lists of small records as arrays of objects and rebuilds them in file order, with a
 * nested reader for each element.
 */
#include "framework/save/UpgradeSaveData.hpp"

#include "framework/save/SaveJson.hpp"

namespace OrvaneCore::SaveSystem {

using OrvaneGame::InGame::UpgradeSystem::StringToInt;
using OrvaneGame::InGame::UpgradeSystem::UpgradeSave;

std::string ToSaveJson(const UpgradeSaveData& d) {
    SaveJsonWriter w("UpgradeSaveData");
    w.BeginObject();
    w.Key("UpgradeList");
    w.BeginArray();
    for (const UpgradeSave& u : d.UpgradeList) {
        // Every Begin needs its End, because the writer's stack of open containers decides where
        // commas go.
        w.BeginObject();
        w.Field("UpgradeKey", u.UpgradeKey);
        w.Field("UpgradeLevel", u.UpgradeLevel);
        w.EndObject();
    }
    w.EndArray();
    w.Key("UpgradeButtonSaveList");
    w.BeginArray();
    for (const StringToInt& s : d.UpgradeButtonSaveList) {
        w.BeginObject();
        w.Field("Key", s.Key);
        w.Field("Value", s.Value);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return w.Text();
}

SaveReadReport FromSaveJson(std::string_view text, UpgradeSaveData& out) {
    // When the text does not parse, the callback never runs and both lists stay empty.
    out = UpgradeSaveData{};
    return ReadSaveText(text, [&out](SaveJsonReader& r) {
        // An element that is not an object is dropped and later ones move up: an object, 5 and an
        // object load as two entries, with "UpgradeList[1]" noted.
        r.ReadObjectList("UpgradeList", out.UpgradeList, [](SaveJsonReader& e, UpgradeSave& u) {
            e.Read("UpgradeKey", u.UpgradeKey);
            // An object without this key is still kept, at level 0.
            e.Read("UpgradeLevel", u.UpgradeLevel);
        });
        r.ReadObjectList("UpgradeButtonSaveList", out.UpgradeButtonSaveList, [](SaveJsonReader& e, StringToInt& s) {
            e.Read("Key", s.Key);
            e.Read("Value", s.Value);
        });
    });
}

}  // namespace OrvaneCore::SaveSystem
