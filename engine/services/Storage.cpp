#include "engine/services/Storage.hpp"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>

#include "engine/services/Log.hpp"

namespace fs = std::filesystem;

namespace Engine::Storage {
namespace {

struct PathState {
    std::mutex mutex;
    std::string override;
    std::string sdlPath;            // SDL's answer, asked once
    std::set<std::string> created;  // folders already made (or found) this run
};

PathState& State() {
    static PathState s;
    return s;
}

std::string ErrnoText(int err) { return std::strerror(err); }

std::string WithoutTrailingSeparators(std::string p) {
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
    return p;
}

std::string SdlFolder(PathState& s) {
    if (!s.sdlPath.empty()) return s.sdlPath;
    if (char* pref = SDL_GetPrefPath("Orvane", "ArmRunner")) {
        s.sdlPath = WithoutTrailingSeparators(pref);
        SDL_free(pref);
    } else {
        // Without a per-user folder the game still keeps its data, next to where it was started.
        std::error_code ec;
        fs::path fallback = fs::absolute("orvane-data", ec);
        s.sdlPath = fallback.string();
        Log::Error("No per-user data folder (" + std::string(SDL_GetError()) + "); using " + s.sdlPath);
    }
    return s.sdlPath;
}

// Writes all of `bytes` to `fd`, resuming after interrupts and short writes.
int WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

// Temporary files are named ".<target>.tmp-<16 hex digits>", the digits random for each write, so that no
// run can meet a name left by an earlier one (a process id repeats across runs, always so in a container).
// Earlier builds named them ".<target>.tmp-<process id>-<counter>"; both forms are swept as leftovers.
constexpr std::string_view kTempMarker = ".tmp-";
constexpr int kTempNameAttempts = 16;

std::string RandomTempSuffix() {
    std::random_device rd;   // the system's entropy source, never the game's seedable generator
    const std::uint64_t bits = (std::uint64_t{rd()} << 32) ^ rd();
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(bits));
    return buf;
}

std::string TempPathFor(const fs::path& target) {
    fs::path dir = target.parent_path();
    std::string name = "." + target.filename().string() + std::string(kTempMarker) + RandomTempSuffix();
    return (dir.empty() ? fs::path(name) : dir / name).string();
}

bool AllOf(std::string_view s, const char* chars) {
    return !s.empty() && s.find_first_not_of(chars) == std::string_view::npos;
}

// True for a name this module gives its temporary files, in either form; never for a save or anything else.
bool IsTempFileName(std::string_view name) {
    if (name.size() < 2 || name.front() != '.') return false;
    const size_t marker = name.rfind(kTempMarker);
    if (marker == std::string_view::npos || marker < 2) return false;   // ".<at least one character>.tmp-"
    const std::string_view tail = name.substr(marker + kTempMarker.size());
    if (tail.size() == 16 && AllOf(tail, "0123456789abcdef")) return true;
    const size_t dash = tail.find('-');
    return dash != std::string_view::npos && AllOf(tail.substr(0, dash), "0123456789") &&
           AllOf(tail.substr(dash + 1), "0123456789");
}

// Removes the temporary files of interrupted writes from `folder`. A writer holds a lock on its temporary
// file until the file is renamed, so one still being written by another process is left alone.
void RemoveStaleTempFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (!IsTempFileName(e->d_name)) continue;
        const int fd = ::openat(::dirfd(dir), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (::unlinkat(::dirfd(dir), e->d_name, 0) == 0) ++removed;
        }
        ::close(fd);
    }
    ::closedir(dir);
    if (removed > 0)
        Log::Info("Removed " + std::to_string(removed) + " temporary file(s) of interrupted writes from " + folder);
}

void EnsureFolder(PathState& s, const std::string& folder) {
    if (s.created.count(folder) != 0) return;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (fs::is_directory(folder)) {
        s.created.insert(folder);
        // The first use of a data folder in a run: temporary files left by a run that was killed mid-write
        // would otherwise pile up for ever.
        RemoveStaleTempFiles(folder);
    } else {
        Log::Error("Cannot create the data folder " + folder + ": " + (ec ? ec.message() : "not a folder"));
    }
}

// Creates a fresh temporary file beside `target`, exclusively and locked. Returns the descriptor (or -errno).
int CreateTempFile(const fs::path& target, std::string& temp) {
    int err = EEXIST;
    for (int attempt = 0; attempt < kTempNameAttempts && err == EEXIST; ++attempt) {
        temp = TempPathFor(target);
        const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            // Marks the file as in use until it is renamed; a start-up sweep by another run skips it.
            (void)::flock(fd, LOCK_EX);
            return fd;
        }
        err = errno;
    }
    return -err;
}

// Whether `path` can be opened without waiting: anything but a regular file (a FIFO, a device, a socket)
// could block the game for ever or read bytes that are not a file's content.
bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void SyncFolderOf(const fs::path& target) {
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Best effort: the rename has happened; a folder that cannot be synced still holds the new file.
    (void)::fsync(fd);
    ::close(fd);
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &tm);
    return buf;
}

// The n-th candidate name for a kept-aside copy of `path`.
std::string AsideName(const std::string& path, std::string_view suffix, const std::string& stamp, int n) {
    std::string name = path + "." + std::string(suffix) + "-" + stamp;
    if (n > 1) name += "-" + std::to_string(n);
    return name;
}

constexpr int kMaxAsideCandidates = 10000;

// Renames without replacing an existing file. Returns 0, EEXIST when the name is taken, or another errno.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system cannot refuse to replace; fall back to checking first (one writer per data folder).
#endif
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
    if (::rename(from.c_str(), to.c_str()) == 0) return 0;
    return errno;
}

}  // namespace

std::string PersistentDataPath() {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    std::string folder;
    if (!s.override.empty()) {
        folder = s.override;
    } else if (const char* env = std::getenv("ORVANE_DATA_DIR"); env != nullptr && env[0] != '\0') {
        std::error_code ec;
        fs::path abs = fs::absolute(env, ec);
        folder = WithoutTrailingSeparators(ec ? std::string(env) : abs.string());
    } else {
        folder = SdlFolder(s);
    }
    EnsureFolder(s, folder);
    return folder;
}

void SetPersistentDataPath(const std::string& path) {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    if (path.empty()) {
        s.override.clear();
        return;
    }
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    s.override = WithoutTrailingSeparators(ec ? path : abs.lexically_normal().string());
    // The folder may have been removed since it was last seen (tests reuse names).
    s.created.erase(s.override);
}

WriteResult WriteFileAtomic(const std::string& path, std::string_view bytes, const VerifyFn& verify) {
    const fs::path target(path);
    if (target.filename().empty()) return {false, "not a file path: \"" + path + "\""};
    std::string temp;
    const int fd = CreateTempFile(target, temp);
    if (fd < 0) {
        // Nothing was created (O_EXCL), so there is nothing to remove.
        return {false, "cannot write " + path + ": cannot create " + temp + ": " + ErrnoText(-fd)};
    }
    // The descriptor stays open, and so the lock held, until the temporary file has its final name.
    auto fail = [&](std::string why) {
        ::unlink(temp.c_str());
        ::close(fd);
        return WriteResult{false, "cannot write " + path + ": " + std::move(why)};
    };

    if (int err = WriteAll(fd, bytes); err != 0) return fail("write failed: " + ErrnoText(err));
    if (::fsync(fd) != 0) return fail("sync failed: " + ErrnoText(errno));

    std::optional<std::string> back = ReadFile(temp);
    if (!back) return fail("the written file cannot be read back");
    if (*back != bytes) return fail("the written file differs from what was written");
    if (verify && !verify(*back)) return fail("the written file does not parse back");

    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename failed: " + ErrnoText(errno));
    // The data is synced and in place; closing cannot lose it any more.
    ::close(fd);
    SyncFolderOf(target);
    return {true, {}};
}

WriteResult AppendToFile(const std::string& path, std::string_view bytes, std::uint64_t rotateAtBytes) {
    if (Exists(path) && !IsRegularFile(path)) return {false, "cannot append to " + path + ": not a regular file"};
    if (rotateAtBytes > 0) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && st.st_size > 0 &&
            static_cast<std::uint64_t>(st.st_size) + bytes.size() > rotateAtBytes) {
            const std::string older = path + ".1";
            if (::rename(path.c_str(), older.c_str()) == 0) {
                SyncFolderOf(fs::path(path));
            } else {
                // The record still matters more than the size: it is appended all the same.
                Log::Error("Cannot rotate " + path + " to " + older + ": " + ErrnoText(errno));
            }
        }
    }
    // O_NONBLOCK: a FIFO put in place between the check and here fails at once instead of waiting.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return {false, "cannot open " + path + ": " + ErrnoText(errno)};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {false, "cannot append to " + path + ": not a regular file"};
    }
    if (int err = WriteAll(fd, bytes); err != 0) {
        // Do not leave half a record behind for the next reader.
        (void)::ftruncate(fd, st.st_size);
        ::close(fd);
        return {false, "cannot append to " + path + ": " + ErrnoText(err)};
    }
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return {false, "cannot sync " + path + ": " + ErrnoText(err)};
    }
    if (::close(fd) != 0) return {false, "cannot close " + path + ": " + ErrnoText(errno)};
    return {true, {}};
}

std::optional<std::string> ReadFile(const std::string& path) {
    // The type is checked before opening: opening a FIFO waits for a writer that never comes.
    if (!IsRegularFile(path)) return std::nullopt;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {   // replaced since the check
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::optional<std::string> MoveAside(const std::string& path, std::string_view suffix) {
    const std::string stamp = Timestamp();
    for (int n = 1; n <= kMaxAsideCandidates; ++n) {
        std::string candidate = AsideName(path, suffix, stamp, n);
        int err = RenameNoReplace(path, candidate);
        if (err == 0) {
            SyncFolderOf(fs::path(path));
            return candidate;
        }
        if (err != EEXIST) {
            Log::Error("Cannot move " + path + " aside to " + candidate + ": " + ErrnoText(err));
            return std::nullopt;
        }
    }
    Log::Error("Cannot move " + path + " aside: too many earlier copies");
    return std::nullopt;
}

std::optional<std::string> CopyAside(const std::string& path, std::string_view bytes, std::string_view suffix) {
    const std::string stamp = Timestamp();
    for (int n = 1; n <= kMaxAsideCandidates; ++n) {
        std::string candidate = AsideName(path, suffix, stamp, n);
        // O_EXCL claims the name, so an earlier copy is never overwritten.
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            Log::Error("Cannot keep a copy of " + path + " as " + candidate + ": " + ErrnoText(errno));
            return std::nullopt;
        }
        int err = WriteAll(fd, bytes);
        if (err == 0 && ::fsync(fd) != 0) err = errno;
        if (::close(fd) != 0 && err == 0) err = errno;
        if (err != 0) {
            ::unlink(candidate.c_str());
            Log::Error("Cannot keep a copy of " + path + " as " + candidate + ": " + ErrnoText(err));
            return std::nullopt;
        }
        SyncFolderOf(fs::path(candidate));
        return candidate;
    }
    Log::Error("Cannot keep a copy of " + path + ": too many earlier copies");
    return std::nullopt;
}

}  // namespace Engine::Storage
