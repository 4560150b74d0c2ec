// Input and cheat scripts for scripted runs: one command a line, run frame by frame.
//   wait N | tap X Y | drag X1 Y1 X2 Y2 N | down X Y | move X Y | up | tap-ui NAME | focus on|off
//   cheat win | cheat fail | cheat money N | quit
// Blank lines and lines starting with '#' are skipped. Coordinates are screen pixels.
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

// What a script can do to the game; the runner supplies it.
struct ScriptHost {
    std::function<std::optional<Engine::Vector2>(const std::string& widgetName)> widgetCenter;
    std::function<void(bool focused)> focus;
    std::function<void()> cheatWin, cheatFail;
    std::function<void(float)> cheatMoney;
    std::function<void()> quit;
};

// Feeds one frame's worth of the script into Engine::Input (and the host); call once before each frame.
class ScriptPlayer {
public:
    ScriptPlayer(std::vector<ScriptCommand> commands, ScriptHost host);
    void BeforeFrame();
    bool Finished() const { return _next >= _commands.size() && _busyFrames == 0 && !_pendingUp; }

private:
    void Start(const ScriptCommand& c);

    std::vector<ScriptCommand> _commands;
    ScriptHost _host;
    size_t _next = 0;
    int _busyFrames = 0;                  // frames the current command still takes
    const ScriptCommand* _drag = nullptr;
    int _dragStep = 0;
    bool _pendingUp = false;              // a tap lifts on the following frame
    Engine::Vector2 _upAt{0.0f};
};

}  // namespace App
