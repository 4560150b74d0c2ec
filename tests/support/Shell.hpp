// Commands for the end-to-end suites: run a shell command and keep its status and everything it printed.
#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace TestSupport {

struct Result {
    int status = -1;
    std::string out;   // standard output and standard error, interleaved as printed
};

inline Result Shell(const std::string& cmd) {
    Result r;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

#ifdef ORVANE_BINARY
// Runs the game's binary with `args`; a run that has not ended after a minute is stopped (status 124), so a
// run that would never end fails its test instead of hanging the suite.
inline Result RunOrvane(const std::string& args) { return Shell("timeout 60 " + std::string(ORVANE_BINARY) + " " + args); }
#endif

}  // namespace TestSupport
