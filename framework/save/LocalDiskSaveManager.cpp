/*
 * Loads and saves one text file in the persistent data folder, leaving the meaning of the text to
 * callbacks from the caller. Both directions first refuse a name that is not a plain file name. A
 * file that cannot be used is moved aside on load; if that fails, _keepUnreadableFile makes
 * SaveWith hold back until the file is gone or moved. That memory lives in the object, so loading
 * and saving should go through the same instance.
 */
#include "framework/save/LocalDiskSaveManager.hpp"

#include <utility>

#include "engine/services/Log.hpp"
#include "engine/services/Storage.hpp"

namespace OrvaneCore::SaveSystem {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string JoinKeys(const std::vector<std::string>& keys) {
    std::string out;
    // The separator is added only once there is text before it: "a" and "b" give "a, b".
    for (const auto& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out;
}

}  // namespace

LocalDiskSaveManager::LocalDiskSaveManager(std::string path) : _path(std::move(path)) {}

std::string LocalDiskSaveManager::GetInGameSaveDataPath() const {
    // The name carries its own separator; one without it would otherwise land beside the folder.
    if (!_path.empty() && _path.front() == '/') return Engine::Storage::PersistentDataPath() + _path;
    // "a.json" and "/a.json" therefore lead to the same path.
    return Engine::Storage::PersistentDataPath() + "/" + _path;
}

bool LocalDiskSaveManager::NameIsSafe() const {
    std::string_view name = _path;
    // One leading slash is allowed, so "/a.json" passes, while "//a.json" still holds a slash and
    // fails below.
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    if (name.empty() || name == "." || name == "..") return false;
    // One plain file name: anything else could reach outside the data folder.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool LocalDiskSaveManager::LoadWith(const TextReader& read) {
    if (!NameIsSafe()) {
        Engine::Log::Error("Save file name \"" + _path + "\" is not a plain file name; nothing loaded");
        return false;
    }
    const std::string path = GetInGameSaveDataPath();
    // A file that does not exist yet is no error, so this returns without a log entry.
    if (!Engine::Storage::Exists(path)) return false;

    std::optional<std::string> text = Engine::Storage::ReadFile(path);
    // When the file cannot be read this stays as constructed, so the branch below relies on parsed
    // starting out false.
    SaveReadReport report;
    if (text) report = read(*text);
    if (!report.parsed) {
        const std::string why = text ? "is not a valid JSON object in UTF-8" : "cannot be read";
        if (auto aside = Engine::Storage::MoveAside(path, "corrupt")) {
            Engine::Log::Error("Save file " + path + " " + why + "; kept as " + *aside + " and treated as missing");
        } else {
            // Tells SaveWith that the only copy of the player's data is still at this path.
            _keepUnreadableFile = true;
            Engine::Log::Error("Save file " + path + " " + why +
                               " and could not be moved aside; it will not be overwritten");
        }
        return false;
    }
    // Single bad fields do not fail the load; the repaired values are used and the problem is only
    // logged.
    if (!report.defaultedKeys.empty() || !report.clampedKeys.empty()) {
        std::string msg = "Save file " + path + ":";
        if (!report.defaultedKeys.empty())
            msg += " keys with a value of the wrong kind or beyond any number's range took their defaults: " +
                   JoinKeys(report.defaultedKeys) + ";";
        if (!report.clampedKeys.empty())
            msg += " keys with a number outside their range were clamped into it: " + JoinKeys(report.clampedKeys) + ";";
        // Drops the last semicolon; the note about the copy brings its own.
        msg.pop_back();
        // Keeps the text as it was read, since the next save replaces the file with the repaired
        // values.
        if (auto copy = Engine::Storage::CopyAside(path, *text, "invalid-fields")) msg += "; original kept as " + *copy;
        Engine::Log::Warning(msg);
    }
    return true;
}

bool LocalDiskSaveManager::SaveWith(const std::string& json, const TextCheck& check) {
    if (!NameIsSafe()) {
        Engine::Log::Error("Save file name \"" + _path + "\" is not a plain file name; nothing saved");
        return false;
    }
    const std::string path = GetInGameSaveDataPath();
    // If the file has gone in the meantime there is nothing left to protect, and saving may
    // resume.
    if (_keepUnreadableFile && !Engine::Storage::Exists(path)) _keepUnreadableFile = false;
    if (_keepUnreadableFile) {
        // Try once more to keep the unreadable file before replacing it.
        if (auto aside = Engine::Storage::MoveAside(path, "corrupt")) {
            Engine::Log::Warning("Unreadable save file " + path + " kept as " + *aside);
            _keepUnreadableFile = false;
        } else {
            Engine::Log::Error("Save file " + path + " not written: the unreadable file there is kept as it is");
            return false;
        }
    }

    std::string bytes;
    bytes.reserve(kByteOrderMark.size() + json.size());
    bytes += kByteOrderMark;
    bytes += json;
    // The bytes are accepted only if they begin with the mark and the caller's check passes on the
    // rest, which is the JSON without the mark.
    auto result = Engine::Storage::WriteFileAtomic(path, bytes, [&check](std::string_view written) {
        if (written.substr(0, kByteOrderMark.size()) != kByteOrderMark) return false;
        return check(written.substr(kByteOrderMark.size()));
    });
    if (!result) {
        Engine::Log::Error("Save failed, the previous file is kept: " + result.error);
        return false;
    }
    return true;
}

}  // namespace OrvaneCore::SaveSystem
