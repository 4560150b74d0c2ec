// Test helpers for code that touches the data folder: a fresh temporary folder made the data folder for
// the test's lifetime, file helpers, and ways to make a folder refuse writes even for root.
#pragma once
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "engine/services/Storage.hpp"

namespace TestSupport {

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The names in a folder, sorted.
inline std::vector<std::string> Listing(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Names in the folder that start with `prefix`.
inline std::vector<std::string> NamesStartingWith(const std::filesystem::path& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& n : Listing(dir))
        if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
}

class TempDataFolder {
public:
    TempDataFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "orvane-test-XXXXXX").string();
        char* made = ::mkdtemp(tmpl.data());
        _path = made ? std::filesystem::path(made) : std::filesystem::path(tmpl);
        Engine::Storage::SetPersistentDataPath(_path.string());
    }
    ~TempDataFolder() {
        Engine::Storage::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

// Makes a folder refuse new entries and renames while alive, even for root (immutable attribute), or,
// where that is not allowed, by taking its write permission (which root ignores). Active() says whether
// writes into the folder really fail.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const std::filesystem::path& dir) : _dir(dir) {
        int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            int flags = 0;
            if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                _oldFlags = flags;
                flags |= FS_IMMUTABLE_FL;
                _immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
            }
            ::close(fd);
        }
        if (!_immutable) {
            ::chmod(dir.c_str(), 0555);
            _chmodded = true;
        }
        // Whatever was done, check that it works.
        const std::filesystem::path probe = dir / ".probe";
        int pfd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (pfd >= 0) {
            ::close(pfd);
            ::unlink(probe.c_str());
            _active = false;
        } else {
            _active = true;
        }
    }
    ~UnwritableFolder() { Release(); }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool Active() const { return _active; }

    void Release() {
        if (_immutable) {
            int fd = ::open(_dir.c_str(), O_RDONLY | O_DIRECTORY);
            if (fd >= 0) {
                int flags = _oldFlags;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
                ::close(fd);
            }
            _immutable = false;
        }
        if (_chmodded) {
            ::chmod(_dir.c_str(), 0755);
            _chmodded = false;
        }
        _active = false;
    }

private:
    std::filesystem::path _dir;
    int _oldFlags = 0;
    bool _immutable = false;
    bool _chmodded = false;
    bool _active = false;
};

// Lets the process write at most `bytes` bytes into any one file while alive: a full disk, for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);   // get EFBIG instead of being killed
        ::getrlimit(RLIMIT_FSIZE, &_old);
        rlimit lim = _old;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _old{};
    void (*_oldHandler)(int) = SIG_DFL;
};

// Runs `fn` on another thread and says whether it returned within a few seconds. If it did not, it is stuck
// opening the FIFO at `fifo`; both ends are then opened once, which releases it, so that the test fails
// instead of hanging.
template <class Fn>
bool ReturnsWithoutWaitingOn(const std::filesystem::path& fifo, Fn fn) {
    auto done = std::async(std::launch::async, fn);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);   // a read in `fn` then ends at once
    done.wait();
    if (reader >= 0) ::close(reader);
    return false;
}

}  // namespace TestSupport
