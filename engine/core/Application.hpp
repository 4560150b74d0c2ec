// Application-wide settings the game reads and sets: target frame rate, version, product name, quitting.
#pragma once
#include <string>

namespace Engine {

class Application {
public:
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);   // -1 = platform default
    static std::string Version();              // "version" of content/project.json
    static std::string ProductName();
    static void Quit();
    static bool QuitRequested();
    static void ResetQuit();
};

}  // namespace Engine
