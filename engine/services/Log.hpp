// The engine's log: every message goes to standard error (filtered by level) and to any capture that is
// open, so tests can read the errors and warnings a step produced.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Messages below this level are not printed (they are still captured). Default: Info.
    static void SetPrintLevel(LogLevel level);
    static LogLevel PrintLevel();
};

// Records every message written while it is alive (several captures may be open at once).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Errors() const;
    std::vector<std::string> Warnings() const;
    bool Contains(std::string_view text) const;   // any entry containing the text
    void Clear();

private:
    friend class Log;
    void Add(const LogEntry& e);
    std::vector<LogEntry> _entries;
};

}  // namespace Engine
