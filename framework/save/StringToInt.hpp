// A name and a count, as the upgrade buttons save them.
#pragma once
#include <string>
#include <utility>

namespace OrvaneGame::InGame::UpgradeSystem {

struct StringToInt {
    std::string Key;
    int Value = 0;

    StringToInt() = default;
    StringToInt(std::string key, int value) : Key(std::move(key)), Value(value) {}
    bool operator==(const StringToInt&) const = default;
};

}  // namespace OrvaneGame::InGame::UpgradeSystem
