/*
 * Tests the file layer on a real file system: choosing the data folder, replacing a file in one
 * step, reading, appending with rotation, and setting damaged files aside. The central promise is
 * that a write either fully replaces the target or leaves the old bytes, reports an error and
 * cleans up its temporary file. Only a killed process can leave such a file behind, and the next
 * start-up in that folder removes it unless another run holds a lock on it. To provoke these cases
 * the tests use size limits, locked folders, child processes, file locks and FIFOs.
 */
#include "engine/services/Storage.hpp"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <functional>

#include "engine/services/Log.hpp"
#include "support/TempDataFolder.hpp"

namespace fs = std::filesystem;
using namespace TestSupport;
namespace Storage = Engine::Storage;

namespace {

// Files whose names mark them as leftovers of an interrupted or failed write.
std::vector<std::string> TempLeftovers(const fs::path& dir) {
    std::vector<std::string> out;
    // Matches the marker anywhere in the name, so folders and lookalike files count too.
    for (auto& n : Listing(dir))
        if (n.find(".tmp-") != std::string::npos) out.push_back(n);
    return out;
}

// Sets an environment variable for the length of a scope and then restores it. Declare it after
// the folder it points into, so that it is undone before that folder goes.
class EnvVar {
public:
    EnvVar(const char* name, const std::string& value) : _name(name) {
        // Copied before the change below, because setenv may invalidate the pointer getenv
        // returned. Staying empty records that the variable was not set, which differs from being
        // set to an empty value.
        if (const char* old = std::getenv(name)) _old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvVar() {
        if (_old) ::setenv(_name, _old->c_str(), 1);
        else ::unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as the string literals used
    // here do.
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

TEST(StorageDataPath, OverrideBeatsEnvironmentAndFoldersAreCreated) {
    TempDataFolder tmp;
    const fs::path fromEnv = tmp / "env-folder";
    const fs::path fromFlag = tmp / "flag-folder" / "nested";
    EnvVar env("ORVANE_DATA_DIR", fromEnv.string());

    Storage::SetPersistentDataPath(fromFlag.string() + "/");   // a trailing separator is dropped
    EXPECT_EQ(Storage::PersistentDataPath(), fromFlag.string());
    EXPECT_TRUE(fs::is_directory(fromFlag));

    Storage::SetPersistentDataPath("");
    EXPECT_EQ(Storage::PersistentDataPath(), fromEnv.string());
    EXPECT_TRUE(fs::is_directory(fromEnv));
}

TEST(StorageDataPath, FallsBackToSdlPerUserFolder) {
    TempDataFolder tmp;
    // On Linux SDL places per-user folders under XDG_DATA_HOME, so pointing it into the test's
    // folder makes the expected path predictable.
    EnvVar home("XDG_DATA_HOME", (tmp / "xdg").string());   // keep the real home folder clean
    EnvVar env("ORVANE_DATA_DIR", "");
    Storage::SetPersistentDataPath("");
    const std::string path = Storage::PersistentDataPath();
    EXPECT_EQ(path, (tmp / "xdg" / "Orvane" / "ArmRunner").string());
    EXPECT_TRUE(fs::is_directory(path));
}

TEST(StorageWrite, ReplacesContentAndLeavesNoTemporaryFile) {
    TempDataFolder tmp;
    const fs::path file = tmp / "data.json";
    ASSERT_TRUE(Storage::WriteFileAtomic(file.string(), "first"));
    // The explicit length 7 keeps the zero byte and the four characters after it; code treating
    // the data as a C string would write only "se".
    auto second = Storage::WriteFileAtomic(file.string(), std::string("se\0cond", 7));
    ASSERT_TRUE(second) << second.error;
    EXPECT_EQ(ReadBytes(file), std::string("se\0cond", 7));
    EXPECT_EQ(Listing(tmp.Path()), std::vector<std::string>{"data.json"});
}

TEST(StorageWrite, VerifierSeesTheWrittenBytesAndCanRefuse) {
    TempDataFolder tmp;
    const fs::path file = tmp / "data.json";
    ASSERT_TRUE(Storage::WriteFileAtomic(file.string(), "old"));

    std::string seen;
    auto result = Storage::WriteFileAtomic(file.string(), "new", [&](std::string_view bytes) {
        // Copied into a string, because the view need not stay valid after the callback returns.
        seen = bytes;
        return false;
    });
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("does not parse back"), std::string::npos) << result.error;
    EXPECT_EQ(seen, "new");
    // The verifier runs before the target is replaced, so refusing costs nothing but the new
    // bytes.
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_TRUE(TempLeftovers(tmp.Path()).empty());
}

// Each way a write can fail: the result says so, the previous file keeps its bytes, no temporary remains.
struct WriteFailure {
    const char* name;
    // Prepares the failure; returns the target path and an optional object that keeps it in force.
    std::function<fs::path(const fs::path& dir, std::shared_ptr<void>& keep)> arrange;
    // When true, arrange must leave a readable file at the target, because the test takes its
    // bytes before the write.
    bool hasOldFile;
};
// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const WriteFailure& c, std::ostream* os) { *os << c.name; }

class StorageWriteFailure : public ::testing::TestWithParam<WriteFailure> {};

TEST_P(StorageWriteFailure, IsReportedAndKeepsTheOldFile) {
    TempDataFolder tmp;
    std::shared_ptr<void> keep;
    const fs::path target = GetParam().arrange(tmp.Path(), keep);
    const std::string oldBytes = GetParam().hasOldFile ? ReadBytes(target) : std::string();

    auto result = Storage::WriteFileAtomic(target.string(), std::string(4096, 'x'));
    // Lifts the arranged failure right after the write, so the checks below run under normal
    // conditions.
    keep.reset();

    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    if (GetParam().hasOldFile) {
        EXPECT_EQ(ReadBytes(target), oldBytes);
    }
    EXPECT_TRUE(TempLeftovers(target.parent_path()).empty());
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorageWriteFailure,
    ::testing::Values(
        WriteFailure{"FolderIsAFile",
                     [](const fs::path& dir, std::shared_ptr<void>&) {
                         // A regular file takes the place of the parent folder, so nothing can be
                         // created beneath it.
                         WriteBytes(dir / "not-a-folder", "x");
                         return dir / "not-a-folder" / "data.json";
                     },
                     false},
        WriteFailure{"FolderMissing", [](const fs::path& dir, std::shared_ptr<void>&) { return dir / "gone" / "data.json"; },
                     false},
        WriteFailure{"TargetIsAFolder",
                     [](const fs::path& dir, std::shared_ptr<void>&) {
                         // A folder stands at the target itself, and a rename cannot put a regular
                         // file over a folder.
                         fs::create_directories(dir / "data.json" / "inside");
                         return dir / "data.json";
                     },
                     false},
        WriteFailure{"DiskFull",
                     [](const fs::path& dir, std::shared_ptr<void>& keep) {
                         // Written before the limit starts. The 4096 bytes the test writes later
                         // pass the limit of 100, so the write breaks off part way.
                         WriteBytes(dir / "data.json", "previous content");
                         keep = std::make_shared<FileSizeLimit>(100);
                         return dir / "data.json";
                     },
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StorageWrite, ReadOnlyFolderIsReportedAndOldFileKept) {
    TempDataFolder tmp;
    const fs::path dir = tmp / "locked";
    fs::create_directories(dir);
    WriteBytes(dir / "data.json", "previous content");
    UnwritableFolder lock(dir);
    // Without a folder that really refuses writes, the write would succeed and the test would
    // prove nothing, so it is skipped.
    if (!lock.Active()) GTEST_SKIP() << "cannot make a folder unwritable here (root without immutable attribute)";

    auto result = Storage::WriteFileAtomic((dir / "data.json").string(), "new");
    lock.Release();
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("cannot create"), std::string::npos) << result.error;
    EXPECT_EQ(ReadBytes(dir / "data.json"), "previous content");
    EXPECT_TRUE(TempLeftovers(dir).empty());
}

TEST(StorageRead, MissingFileAndFolderGiveNothing) {
    TempDataFolder tmp;
    fs::create_directories(tmp / "folder");
    EXPECT_FALSE(Storage::ReadFile((tmp / "missing").string()));
    EXPECT_FALSE(Storage::ReadFile((tmp / "folder").string()));
    // Exists answers for folders as well, so a true result does not promise that ReadFile will
    // return something.
    EXPECT_TRUE(Storage::Exists((tmp / "folder").string()));
    EXPECT_FALSE(Storage::Exists((tmp / "missing").string()));
}

TEST(StorageAppend, AddsToTheEndAndCreatesTheFile) {
    TempDataFolder tmp;
    const std::string file = (tmp / "events.jsonl").string();
    ASSERT_TRUE(Storage::AppendToFile(file, "one\n"));
    ASSERT_TRUE(Storage::AppendToFile(file, "two\n"));
    EXPECT_EQ(ReadBytes(file), "one\ntwo\n");
}

TEST(StorageMoveAside, TimestampedNameAndEarlierCopiesNeverOverwritten) {
    TempDataFolder tmp;
    const fs::path file = tmp / "CoreSaveFile.orvane";
    std::vector<std::string> moved;
    // Three rounds follow each other so quickly that they normally fall in the same second, which
    // forces the numbered suffixes. The file is written anew each time because moving it aside
    // leaves nothing at the old path.
    for (int i = 0; i < 3; ++i) {
        WriteBytes(file, "copy " + std::to_string(i));
        auto aside = Storage::MoveAside(file.string(), "corrupt");
        ASSERT_TRUE(aside);
        moved.push_back(*aside);
        EXPECT_FALSE(fs::exists(file));
    }
    // "<file>.corrupt-YYYYMMDDTHHMMSS", then "-2", "-3" within the same second.
    const std::string prefix = file.string() + ".corrupt-";
    auto digits = [](std::string_view d) {
        // An empty part is rejected, so a name ending in a bare "-" is malformed. The parameter is
        // unsigned char because isdigit is undefined for negative values other than EOF.
        return !d.empty() && std::all_of(d.begin(), d.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    };
    auto wellFormed = [&](const std::string& name) {
        if (name.rfind(prefix, 0) != 0) return false;
        const std::string_view stamp = std::string_view(name).substr(prefix.size());
        // In "20260101T000000" the date fills positions 0 to 7, the T is at 8 and the time fills 9
        // to 14, 15 characters in all. The length is tested first so that the later accesses stay
        // in range.
        if (stamp.size() < 15 || stamp[8] != 'T' || !digits(stamp.substr(0, 8)) || !digits(stamp.substr(9, 6)))
            return false;
        // A longer stamp must go on with "-" and digits, as in "20260101T000000-2"; position 15 is
        // read only when the length is not 15.
        return stamp.size() == 15 || (stamp[15] == '-' && digits(stamp.substr(16)));
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(wellFormed(moved[i])) << moved[i];
        EXPECT_EQ(ReadBytes(moved[i]), "copy " + std::to_string(i));
    }
}

TEST(StorageMoveAside, MissingFileIsLoggedNotThrown) {
    TempDataFolder tmp;
    Engine::LogCapture log;
    EXPECT_FALSE(Storage::MoveAside((tmp / "missing").string(), "corrupt"));
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(StorageCopyAside, KeepsTheOriginalInPlace) {
    TempDataFolder tmp;
    const fs::path file = tmp / "prefs.json";
    WriteBytes(file, "original");
    auto a = Storage::CopyAside(file.string(), "original", "invalid-entries");
    // The copy is made from the bytes passed in, not from the file: this one holds "again"
    // although the file still says "original".
    auto b = Storage::CopyAside(file.string(), "again", "invalid-entries");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(ReadBytes(file), "original");
    EXPECT_EQ(ReadBytes(*a), "original");
    EXPECT_EQ(ReadBytes(*b), "again");
}

// ---- temporary files ----

namespace {

// Runs `fn` in a child process that is killed (exits at once, like SIGKILL: no clean-up runs) from inside
// it; returns once the child is gone.
void RunAndDieInside(const std::function<void(const std::function<void()>& die)>& fn) {
    // The child gets its own copy of memory but shares the file system, so the parent can inspect
    // whatever files it leaves behind.
    const pid_t child = ::fork();
    if (child == 0) {
        // _Exit runs no destructors and no exit handlers, so the temporary file stays on disk as
        // it would after a kill.
        fn([] { std::_Exit(0); });
        // Reached only if fn returns without calling die; leaving here keeps the child from
        // running on into the rest of the test program.
        std::_Exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

// Makes `dir` the data folder and uses it once, as the game does at start-up.
void StartUpWith(const fs::path& dir) {
    Storage::SetPersistentDataPath(dir.string());
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(Storage::PersistentDataPath(), dir.string());
}

}  // namespace

TEST(StorageTempFiles, AWriteKilledMidwayKeepsTheOldFileAndTheNextStartUpRemovesItsTempFile) {
    TempDataFolder tmp;
    const fs::path dir = tmp / "data";
    fs::create_directories(dir);
    WriteBytes(dir / "CoreSaveFile.orvane", "old progress");
    RunAndDieInside([&](const auto& die) {
        // Dies in the verifier, the moment when the new bytes are already in the temporary file
        // but the target has not been replaced.
        Storage::WriteFileAtomic((dir / "CoreSaveFile.orvane").string(), "new progress", [&](std::string_view) {
            die();
            return true;
        });
    });
    ASSERT_EQ(TempLeftovers(dir).size(), 1u);
    EXPECT_EQ(ReadBytes(dir / "CoreSaveFile.orvane"), "old progress");

    // Beside it: a leftover of an earlier build's naming, and files that merely look alike.
    WriteBytes(dir / ".prefs.json.tmp-1-0", "old build's leftover");
    // Each lookalike misses the pattern in one way: "notours" is no number or hex string, the next
    // has upper-case hex digits, and "saves.tmp-1-0" lacks the leading dot.
    const std::vector<std::string> kept = {".hidden", ".prefs.json.tmp-notours", ".x.tmp-0123456789ABCDEF",
                                           "CoreSaveFile.orvane", "CoreSaveFile.orvane.corrupt-20260101T000000",
                                           "prefs.json", "saves.tmp-1-0"};
    // CoreSaveFile.orvane already exists with the old progress and must not be overwritten, as its
    // content is checked at the end.
    for (const auto& name : kept)
        if (!fs::exists(dir / name)) WriteBytes(dir / name, name);
    fs::create_directories(dir / ".folder.tmp-2-3");   // not a file: left alone

    StartUpWith(dir);
    std::vector<std::string> expected = kept;
    expected.push_back(".folder.tmp-2-3");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(dir), expected);
    EXPECT_EQ(ReadBytes(dir / "CoreSaveFile.orvane"), "old progress");
}

TEST(StorageTempFiles, ATempFileAnotherRunIsStillWritingIsLeftAlone) {
    TempDataFolder tmp;
    const fs::path dir = tmp / "shared";
    fs::create_directories(dir);
    const fs::path busy = dir / ".CoreSaveFile.orvane.tmp-0123456789abcdef";
    // A second open file holds the lock as the other run's writer would.
    const int fd = ::open(busy.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    // A flock belongs to the open file, not the process, so another descriptor opened on this path
    // in the same process is refused the lock too.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    StartUpWith(dir);
    // Checked while the descriptor is still open, because closing it would release the lock.
    EXPECT_TRUE(fs::exists(busy));
    ::close(fd);
}

TEST(StorageTempFiles, LeftoversOfAnEarlierRunWithTheSameProcessIdNeverBlockASave) {
    // In a container the game is always process 1: an earlier run's names are exactly the ones it would
    // pick again. The folder is not the data folder, so nothing sweeps them first.
    TempDataFolder tmp;
    const fs::path dir = tmp / "elsewhere";
    fs::create_directories(dir);
    // Takes 4096 names built from this process's own id and a counter, so a writer naming its
    // files that way would collide on each early attempt.
    for (int n = 0; n < 4096; ++n)
        WriteBytes(dir / (".data.json.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n)), "");
    for (const char* bytes : {"first", "second"}) {
        auto result = Storage::WriteFileAtomic((dir / "data.json").string(), bytes);
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(ReadBytes(dir / "data.json"), bytes);
    }
    EXPECT_EQ(TempLeftovers(dir).size(), 4096u);   // only the earlier run's
}

// ---- files that are not regular files ----

TEST(StorageSpecialFiles, AFifoIsNeitherReadNorAppendedToAndNothingWaitsForIt) {
    TempDataFolder tmp;
    const fs::path fifo = tmp / "CoreSaveFile.orvane";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);

    // Starts out filled, so the empty result below proves that ReadFile ran and returned nothing.
    // The append result starts as a success for the same reason.
    std::optional<std::string> read = std::string("not called");
    EXPECT_TRUE(ReturnsWithoutWaitingOn(fifo, [&] { read = Storage::ReadFile(fifo.string()); }));
    EXPECT_FALSE(read);

    Storage::WriteResult appended{true, {}};
    EXPECT_TRUE(ReturnsWithoutWaitingOn(fifo, [&] { appended = Storage::AppendToFile(fifo.string(), "line\n"); }));
    EXPECT_FALSE(appended);

    // With a reader at the other end an append must still refuse the FIFO rather than write into it.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // Without a reader a non-blocking open for writing fails by itself; with one it succeeds, so
    // here the refusal must come from checking the file type.
    appended = Storage::AppendToFile(fifo.string(), "line\n");
    EXPECT_FALSE(appended);
    EXPECT_NE(appended.error.find("not a regular file"), std::string::npos) << appended.error;
    char buf[8];
    // Reading gives 0 when no writer is connected and -1 when a writer is connected but has sent
    // nothing; a positive count would mean that the line got through.
    EXPECT_LE(::read(reader, buf, sizeof buf), 0);   // nothing went down the pipe
    ::close(reader);
}

// ---- rotation ----

TEST(StorageAppend, AFileThatWouldPassItsLimitIsRotatedAndTheNewestRecordsKept) {
    TempDataFolder tmp;
    const std::string file = (tmp / "events.jsonl").string();
    // Record 4 would bring 36 bytes to 45, so records 0 to 3 move to ".1"; at record 8 the same
    // happens and records 4 to 7 replace them.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(Storage::AppendToFile(file, "record " + std::to_string(i) + "\n", 40));
    // Nine bytes a record: four fit in 40 bytes; each rotation replaces the older file.
    EXPECT_EQ(ReadBytes(file), "record 8\nrecord 9\n");
    EXPECT_EQ(ReadBytes(file + ".1"), "record 4\nrecord 5\nrecord 6\nrecord 7\n");
    EXPECT_EQ(Listing(tmp.Path()), (std::vector<std::string>{"events.jsonl", "events.jsonl.1"}));

    // A record larger than the limit is still kept, alone.
    ASSERT_TRUE(Storage::AppendToFile(file, std::string(50, 'x') + "\n", 40));
    // The 18 bytes already there plus 51 pass the limit, so records 8 and 9 rotate out first and
    // the long record starts an empty file.
    EXPECT_EQ(ReadBytes(file), std::string(50, 'x') + "\n");
    EXPECT_EQ(ReadBytes(file + ".1"), "record 8\nrecord 9\n");
}
