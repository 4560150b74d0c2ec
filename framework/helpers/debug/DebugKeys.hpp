// Switches and tag of the developer log: off in the released game.
#pragma once
#include "engine/core/Math.hpp"

class DebugKeys {
public:
    static constexpr bool EnableDebug = false;
    static constexpr const char* Title = "ORVANE";
    static constexpr Engine::Color TitleColor{1.0f, 0.95f, 0.28f, 1.0f};
};
