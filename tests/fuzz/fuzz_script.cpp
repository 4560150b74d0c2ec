// The input-script parser and player. Any text either parses, or fails with std::invalid_argument naming
// the file and a line of the text; a parsed script then plays frame by frame (bounded here) without the
// player ever reporting a line the script does not have.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/Script.hpp"
#include "engine/services/Input.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

constexpr int kFramesPlayed = 64;

int LinesIn(const std::string& text) {
    int lines = 1;
    for (char c : text)
        if (c == '\n') ++lines;
    return lines;
}

// "script.txt:LINE: ..." with LINE a line of the text.
void NamesALine(const std::string& message, int lines) {
    const std::string prefix = "script.txt:";
    Fuzz::Check(message.rfind(prefix, 0) == 0, "the error does not name the file: " + message);
    std::size_t end = prefix.size();
    int line = 0;
    while (end < message.size() && message[end] >= '0' && message[end] <= '9' && line < 1'000'000'000)
        line = line * 10 + (message[end++] - '0');
    Fuzz::Check(end > prefix.size() && end < message.size() && message[end] == ':', "the error names no line: " + message);
    Fuzz::Check(line >= 1 && line <= lines, "the error names a line the text does not have: " + message);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<App::ScriptCommand> commands;
    try {
        commands = App::ParseScript(text, "script.txt");
    } catch (const std::invalid_argument& e) {
        NamesALine(e.what(), LinesIn(text));
        return 0;
    }
    // The host answers like a running game whose widgets all exist and whose cheats work, except a widget
    // named "missing", which makes a tap-ui fail as it does in the game.
    bool quit = false;
    App::ScriptHost host;
    host.widgetCenter = [](const std::string& name) -> std::optional<Engine::Vector2> {
        if (name == "missing") return std::nullopt;
        return Engine::Vector2(10.0f, 20.0f);
    };
    host.focus = [](bool) {};
    host.cheatWin = [] { return true; };
    host.cheatFail = [] { return true; };
    host.cheatMoney = [](float) { return true; };
    host.quit = [&quit] { quit = true; };
    App::ScriptPlayer player(std::move(commands), host, "script.txt");
    for (int frame = 0; frame < kFramesPlayed && !player.Finished() && !quit; ++frame) {
        player.BeforeFrame();
        Engine::Input::ProcessFrame();
    }
    if (!player.Failure().empty()) NamesALine(player.Failure(), LinesIn(text));
    Engine::Input::Reset();
    return 0;
}
