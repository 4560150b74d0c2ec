// Input and cheat scripts for scripted runs: one command a line, run frame by frame.
//   wait N | tap X Y | drag X1 Y1 X2 Y2 N | down X Y | move X Y | up | tap-ui NAME | focus on|off
//   cheat win | cheat fail | cheat money N | quit
// Blank lines and lines starting with '#' are skipped; a leading UTF-8 byte-order mark is allowed.
// Coordinates are screen pixels.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace App {

struct ScriptCommand {
    enum class Kind { Wait, Tap, Drag, Down, Move, Up, TapUi, Focus, CheatWin, CheatFail, CheatMoney, Quit };
    Kind kind;
    Engine::Vector2 a{0.0f}, b{0.0f};
    int frames = 0;
    float amount = 0.0f;
    bool on = false;
    std::string name;
    int line = 0;
};

// Parses a script; throws std::invalid_argument("FILE:LINE: message") on a bad line.
std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& fileName);

// What a script can do to the game; the runner supplies it. A call that returns false (or nothing) could
// not be carried out, and the script fails there.
struct ScriptHost {
    std::function<std::optional<Engine::Vector2>(const std::string& widgetName)> widgetCenter;   // visible widgets only
    std::function<void(bool focused)> focus;
    std::function<bool()> cheatWin, cheatFail;   // false: no level is loaded
    std::function<bool(float)> cheatMoney;       // false: nothing keeps the score
    std::function<void()> quit;
};

// Feeds one frame's worth of the script into Engine::Input (and the host); call once before each frame.
// A command that cannot be carried out stops the script and leaves its reason in Failure().
class ScriptPlayer {
public:
    ScriptPlayer(std::vector<ScriptCommand> commands, ScriptHost host, std::string fileName);
    void BeforeFrame();
    bool Finished() const { return _next >= _commands.size() && _busyFrames == 0 && !_pendingUp && !_drag; }
    // "FILE:LINE: why", or empty while every command so far was carried out.
    const std::string& Failure() const { return _failure; }

private:
    void Start(const ScriptCommand& c);
    void Fail(const ScriptCommand& c, const std::string& why);

    std::vector<ScriptCommand> _commands;
    ScriptHost _host;
    std::string _fileName;
    std::string _failure;
    size_t _next = 0;
    int _busyFrames = 0;                  // frames the current command still takes
    const ScriptCommand* _drag = nullptr;
    int _dragStep = 0;
    bool _pendingUp = false;              // a tap lifts on the following frame
    Engine::Vector2 _upAt{0.0f};
};

}  // namespace App
