// Reads and writes one save record's file in the data folder. Writes are atomic and checked, so the
// previous file survives any failed save; an unreadable file is kept aside instead of being overwritten.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/save/SaveReadReport.hpp"

namespace OrvaneCore::SaveSystem {

class LocalDiskSaveManager {
public:
    // `path` is one of SavePathHelper's names: "/" followed by a plain file name.
    explicit LocalDiskSaveManager(std::string path);

    // The data folder followed by the file name.
    std::string GetInGameSaveDataPath() const;

    // The record read from the file; nothing when the file does not exist, or when it cannot be read as
    // a JSON object (it is then renamed to "<file>.corrupt-<time>" and logged, so a fresh record saved
    // afterwards does not destroy it). Keys missing from the file, or holding a value of the wrong kind or
    // beyond any number's range, keep the record's defaults, and numbers outside a field's range are
    // clamped; both are logged and the original file copied aside.
    template <class T>
    std::optional<T> Load();

    // Writes the record as one line of UTF-8 JSON with a byte-order mark in front, replacing the previous
    // file only once the new one is on disk and parses back to the same record. Returns false, and logs,
    // when anything failed; the previous file is then untouched.
    template <class T>
    bool Save(const T& data);

private:
    using TextReader = std::function<SaveReadReport(std::string_view text)>;
    using TextCheck = std::function<bool(std::string_view json)>;

    bool LoadWith(const TextReader& read);
    bool SaveWith(const std::string& json, const TextCheck& check);
    bool NameIsSafe() const;

    std::string _path;
    bool _keepUnreadableFile = false;   // an unreadable file could not be moved aside: never write over it
};

template <class T>
std::optional<T> LocalDiskSaveManager::Load() {
    T data;
    if (!LoadWith([&data](std::string_view text) { return FromSaveJson(text, data); })) return std::nullopt;
    return data;
}

template <class T>
bool LocalDiskSaveManager::Save(const T& data) {
    const std::string json = ToSaveJson(data);
    return SaveWith(json, [&json](std::string_view written) {
        T back;
        return FromSaveJson(written, back).Clean() && ToSaveJson(back) == json;
    });
}

}  // namespace OrvaneCore::SaveSystem
