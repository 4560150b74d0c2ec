// What reading a save file's text into a record found: whether it was a readable JSON object at all, which
// keys held a value of the wrong kind or beyond any number's range (those fields kept their defaults), and
// which held a number outside the range the field allows (those were brought to the nearest allowed value).
#pragma once
#include <string>
#include <vector>

namespace OrvaneCore::SaveSystem {

struct SaveReadReport {
    bool parsed = false;
    std::vector<std::string> defaultedKeys;   // e.g. "Score", "UpgradeList[2].UpgradeLevel"
    std::vector<std::string> clampedKeys;     // e.g. "LevelNumber"

    bool Clean() const { return parsed && defaultedKeys.empty() && clampedKeys.empty(); }
};

}  // namespace OrvaneCore::SaveSystem
