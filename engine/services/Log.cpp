/*
 * Sends each message to the open captures and, if its level passes the filter, to standard error.
 * Info, Warning and Error all go through Write, which holds one process-wide mutex while it walks
 * the list of captures. A capture joins that list when built and leaves it when destroyed, and its
 * readers work on a copy of the entries taken under the same mutex.
 */
#include "engine/services/Log.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace Engine {
namespace {
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> c;
    return c;
}
std::atomic<int> g_printLevel{static_cast<int>(LogLevel::Info)};

const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "log";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(LogMutex());
    for (LogCapture* c : Captures()) c->Add({level, std::string(message)});
    // The print level limits standard error only: at Warning, an Info message has still reached
    // the captures above.
    if (static_cast<int>(level) >= g_printLevel.load()) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    }
}

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }
void Log::SetPrintLevel(LogLevel level) { g_printLevel.store(static_cast<int>(level)); }
LogLevel Log::PrintLevel() { return static_cast<LogLevel>(g_printLevel.load()); }

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

// Write calls this with the mutex already held; locking it again here would deadlock.
void LogCapture::Add(const LogEntry& e) { _entries.push_back(e); }

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(LogMutex());
    return _entries;
}

static std::vector<std::string> OfLevel(const std::vector<LogEntry>& entries, LogLevel level) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        if (e.level == level) out.push_back(e.message);
    return out;
}

std::vector<std::string> LogCapture::Errors() const { return OfLevel(Entries(), LogLevel::Error); }
std::vector<std::string> LogCapture::Warnings() const { return OfLevel(Entries(), LogLevel::Warning); }

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& e : Entries())
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(LogMutex());
    _entries.clear();
}

}  // namespace Engine
