// Analytics event keys of the game.
#pragma once

namespace OrvaneCore::Analytics {

struct EventKeys {
    static constexpr const char* ExampleKey = "example_key";
};

}  // namespace OrvaneCore::Analytics
