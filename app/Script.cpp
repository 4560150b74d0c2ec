/*
 * Turns script text into a list of commands and plays that list into Engine::Input and the host, a
 * frame at a time. ParseScript goes through the whole text before anything runs, so a malformed
 * line is reported before the first frame. BeforeFrame first carries on with what an earlier
 * command left open, a pending lift, a drag or a wait, and only then hands new commands to Start.
 * Start acts at once or leaves state in _pendingUp, _drag or _busyFrames for later calls, and Fail
 * ends the run by moving _next past the last command.
 */
#include "app/Script.hpp"

#include <sstream>
#include <stdexcept>
#include <string_view>

#include "engine/services/Input.hpp"

namespace App {

namespace {
[[noreturn]] void Bad(const std::string& file, int line, const std::string& what) {
    throw std::invalid_argument(file + ":" + std::to_string(line) + ": " + what);
}

// Reads the next whitespace-separated value of the line and throws through Bad when it is missing
// or malformed. `what` only words the message, as in "expected a frame count".
template <class T>
T Read(std::istringstream& in, const std::string& file, int line, const char* what) {
    T v{};
    if (!(in >> v)) Bad(file, line, std::string("expected ") + what);
    return v;
}
}  // namespace

std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& fileName) {
    std::vector<ScriptCommand> out;
    // Editors that save UTF-8 with a byte-order mark put it before the first command.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream lines(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
    std::string raw;
    int lineNo = 0;
    using K = ScriptCommand::Kind;
    // Blank and comment lines are counted too, so lineNo matches what an editor shows. A carriage
    // return left at the end by getline is whitespace to the stream, and the reads below skip it.
    while (std::getline(lines, raw)) {
        ++lineNo;
        std::istringstream in(raw);
        std::string word;
        if (!(in >> word) || word[0] == '#') continue;
        ScriptCommand c{};
        c.line = lineNo;
        // x and y are read in two statements because C++ leaves the evaluation order of function
        // arguments open; reading both inside the constructor call could swap them.
        auto point = [&] {
            float x = Read<float>(in, fileName, lineNo, "X Y");
            float y = Read<float>(in, fileName, lineNo, "X Y");
            return Engine::Vector2(x, y);
        };
        if (word == "wait") {
            c.kind = K::Wait;
            c.frames = Read<int>(in, fileName, lineNo, "a frame count");
            if (c.frames < 0) Bad(fileName, lineNo, "a negative frame count");
        } else if (word == "tap") {
            c.kind = K::Tap;
            c.a = point();
        } else if (word == "drag") {
            c.kind = K::Drag;
            c.a = point();
            c.b = point();
            c.frames = Read<int>(in, fileName, lineNo, "a frame count");
            // BeforeFrame divides by this count, so zero must not get through; wait has no such
            // division and accepts 0.
            if (c.frames < 1) Bad(fileName, lineNo, "a drag takes at least one frame");
        } else if (word == "down" || word == "move") {
            c.kind = word == "down" ? K::Down : K::Move;
            c.a = point();
        } else if (word == "up") {
            c.kind = K::Up;
        } else if (word == "tap-ui") {
            c.kind = K::TapUi;
            c.name = Read<std::string>(in, fileName, lineNo, "a widget name");
        } else if (word == "focus") {
            std::string v = Read<std::string>(in, fileName, lineNo, "on or off");
            if (v != "on" && v != "off") Bad(fileName, lineNo, "focus takes on or off");
            c.kind = K::Focus;
            c.on = v == "on";
        } else if (word == "cheat") {
            std::string what = Read<std::string>(in, fileName, lineNo, "win, fail or money N");
            if (what == "win") c.kind = K::CheatWin;
            else if (what == "fail") c.kind = K::CheatFail;
            else if (what == "money") {
                c.kind = K::CheatMoney;
                c.amount = Read<float>(in, fileName, lineNo, "an amount");
            } else Bad(fileName, lineNo, "unknown cheat '" + what + "'");
        } else if (word == "quit") {
            c.kind = K::Quit;
        } else {
            Bad(fileName, lineNo, "unknown command '" + word + "'");
        }
        std::string extra;
        // Leftover words are an error, which also catches half-read numbers: "wait 1.5" takes 1 as
        // the count and then stops on ".5". A '#' after a command is refused the same way.
        if (in >> extra) Bad(fileName, lineNo, "unexpected '" + extra + "'");
        out.push_back(c);
    }
    return out;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, ScriptHost host, std::string fileName)
    : _commands(std::move(commands)), _host(std::move(host)), _fileName(std::move(fileName)) {}

// Uses the same FILE:LINE: form as the parser. Finished() turns true as well, so a caller has to
// look at Failure() to tell a stopped script from a completed one.
void ScriptPlayer::Fail(const ScriptCommand& c, const std::string& why) {
    _failure = _fileName + ":" + std::to_string(c.line) + ": " + why;
    _next = _commands.size();   // nothing after a failed command runs
}

void ScriptPlayer::BeforeFrame() {
    if (!_failure.empty()) return;
    if (_pendingUp) {
        Engine::Input::FingerUp(0, _upAt);
        _pendingUp = false;
        return;  // a tap's lift has its own frame
    }
    // A drag of 2 frames spends four calls: the press at a, a move to the midpoint (t = 1/2), a
    // move to b (t = 2/2), then the lift at b through _pendingUp.
    if (_drag) {
        ++_dragStep;
        float t = static_cast<float>(_dragStep) / static_cast<float>(_drag->frames);
        Engine::Vector2 p = _drag->a + (_drag->b - _drag->a) * t;
        Engine::Input::FingerMove(0, p);
        if (_dragStep >= _drag->frames) {
            _pendingUp = true;
            _upAt = _drag->b;
            _drag = nullptr;
        }
        return;
    }
    if (_busyFrames > 0) {
        --_busyFrames;
        return;
    }
    // Instant commands run together; a command that takes frames ends this frame's share.
    while (_next < _commands.size() && _busyFrames == 0 && !_drag && !_pendingUp && _failure.empty())
        Start(_commands[_next++]);
    // The frame that starts a wait counts as its first. With wait 3 the count drops from 3 to 2
    // here, to 1 and 0 on the next two calls, and the fourth call starts the next command.
    if (_busyFrames > 0) --_busyFrames;
}

void ScriptPlayer::Start(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Wait: _busyFrames = c.frames; break;
        case K::Tap:
            Engine::Input::FingerDown(0, c.a);
            _pendingUp = true;
            _upAt = c.a;
            break;
        case K::Drag:
            Engine::Input::FingerDown(0, c.a);
            // Points into _commands, so that vector must not be resized or replaced while a drag
            // is under way.
            _drag = &c;
            _dragStep = 0;
            break;
        // _upAt follows each down and move because the up command has no coordinates of its own;
        // it lifts where the finger last was.
        case K::Down: Engine::Input::FingerDown(0, c.a); _upAt = c.a; break;
        case K::Move: Engine::Input::FingerMove(0, c.a); _upAt = c.a; break;
        case K::Up: Engine::Input::FingerUp(0, _upAt); break;
        case K::TapUi: {
            // An unset callback counts as a widget that was not found. The lookup happens when the
            // command starts, so the widget has to be visible by that frame.
            auto centre = _host.widgetCenter ? _host.widgetCenter(c.name) : std::nullopt;
            if (!centre) {
                Fail(c, "tap-ui: no visible widget named '" + c.name + "'");
                break;
            }
            Engine::Input::FingerDown(0, *centre);
            _pendingUp = true;
            _upAt = *centre;
            break;
        }
        // A host without focus or quit lets those commands pass, while an unset cheat callback
        // fails the script just as one returning false does.
        case K::Focus: if (_host.focus) _host.focus(c.on); break;
        case K::CheatWin:
            if (!_host.cheatWin || !_host.cheatWin()) Fail(c, "cheat win: no level is loaded");
            break;
        case K::CheatFail:
            if (!_host.cheatFail || !_host.cheatFail()) Fail(c, "cheat fail: no level is loaded");
            break;
        case K::CheatMoney:
            if (!_host.cheatMoney || !_host.cheatMoney(c.amount)) Fail(c, "cheat money: no score manager is running");
            break;
        case K::Quit: if (_host.quit) _host.quit(); break;
    }
}

}  // namespace App
