// What reading a save file's text into a record found: whether it was a readable JSON object at all, and
// which keys held a value of the wrong kind (those fields kept their defaults).
#pragma once
#include <string>
#include <vector>

namespace OrvaneCore::SaveSystem {

struct SaveReadReport {
    bool parsed = false;
    std::vector<std::string> defaultedKeys;   // e.g. "Score", "UpgradeList[2].UpgradeLevel"

    bool Clean() const { return parsed && defaultedKeys.empty(); }
};

}  // namespace OrvaneCore::SaveSystem
