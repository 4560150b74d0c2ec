// The game's persistent data folder and safe file access in it: every write goes through a temporary file
// that is flushed, synced and checked before it replaces the old file, so a crash or a full disk never
// leaves a half-written save behind.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Storage {

// The folder that holds saves and preferences, without a trailing separator. The first of: the folder
// given to SetPersistentDataPath (the command line's --data-dir), the environment variable
// ORVANE_DATA_DIR, SDL's per-user folder for "Orvane"/"ArmRunner". The folder is created when missing;
// on its first use in a run, temporary files that interrupted writes left in it are removed.
std::string PersistentDataPath();

// Overrides the data folder for the rest of the process; an empty path removes the override. A relative
// path is made absolute against the current directory at the time of the call.
void SetPersistentDataPath(const std::string& path);

struct WriteResult {
    bool ok = false;
    std::string error;   // what failed and why, when !ok
    explicit operator bool() const { return ok; }
};

// Receives the bytes read back from the temporary file; returns false when they do not parse back.
using VerifyFn = std::function<bool(std::string_view bytes)>;

// Replaces the file at `path` with `bytes`: writes a temporary file in the same folder (a fresh random
// name, created exclusively and locked while in use), flushes and syncs it, reads it back (checking the
// bytes, then `verify` if given), renames it over the target and syncs the folder. On any failure the old
// file is untouched, the temporary file is removed and the result says why.
WriteResult WriteFileAtomic(const std::string& path, std::string_view bytes, const VerifyFn& verify = {});

// Appends `bytes` to the file (created when missing) in one write, then syncs it. With `rotateAtBytes`, a
// file that would grow beyond that size is first renamed to "<path>.1" (replacing an earlier one), so the
// newest records are kept and the space used stays under twice the limit. Only a regular file is written.
WriteResult AppendToFile(const std::string& path, std::string_view bytes, std::uint64_t rotateAtBytes = 0);

// The whole content of a regular file, or nothing when it is missing, is not a regular file (a FIFO or a
// device is never opened, so reading cannot hang) or cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

// True when anything (file, folder, dangling link) exists at the path.
bool Exists(const std::string& path);

// Renames a damaged file out of the way so that it is kept for recovery: "<path>.<suffix>-<UTC time>",
// e.g. "CoreSaveFile.orvane.corrupt-20261223T101500", with "-2", "-3"... added when that name is taken.
// An earlier file is never overwritten. Returns the new path, or nothing (and logs) when it failed.
std::optional<std::string> MoveAside(const std::string& path, std::string_view suffix);

// Writes a copy of `bytes` beside `path` under the same kind of name as MoveAside, leaving `path` itself
// in place. Returns the new path, or nothing (and logs) when it failed.
std::optional<std::string> CopyAside(const std::string& path, std::string_view bytes, std::string_view suffix);

}  // namespace Engine::Storage
