// Test helpers: a throwaway content folder with files written by the test, a runtime stepped at a fixed
// frame time, and the content errors a load reports.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/Input.hpp"

namespace TestSupport {

inline std::filesystem::path MakeTempDir(const std::string& tag) {
    auto base = std::filesystem::temp_directory_path() / ("orvane-test-" + tag + "-" + std::to_string(::getpid()));
    static int counter = 0;
    auto dir = base.string() + "-" + std::to_string(++counter);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A content folder the test fills; it becomes the content root while alive.
class TempContent {
public:
    explicit TempContent(const std::string& tag = "content") : _dir(MakeTempDir(tag)) {
        _previous = Engine::Content::Root();
        Write("project.json", R"({"productName":"Test","version":"1.2.3","scenes":[]})");
        Engine::Content::SetRoot(_dir);
    }
    ~TempContent() {
        Engine::Content::SetRoot(_previous);
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    void Write(const std::string& relative, const std::string& text) {
        auto path = _dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        Engine::Content::SetRoot(_dir);  // forget cached files
    }
    const std::filesystem::path& Dir() const { return _dir; }

private:
    std::filesystem::path _dir;
    std::filesystem::path _previous;
};

// The game's own content folder is the content root while alive; the previous root comes back after.
class ShippedContent {
public:
    ShippedContent() : _previous(Engine::Content::Root()) { Engine::Content::SetRoot(ORVANE_TEST_CONTENT_DIR); }
    ~ShippedContent() { Engine::Content::SetRoot(_previous); }
    ShippedContent(const ShippedContent&) = delete;
    ShippedContent& operator=(const ShippedContent&) = delete;

private:
    std::filesystem::path _previous;
};

// Steps a runtime N frames at a fixed frame time.
inline void StepFrames(Engine::Runtime& rt, int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) rt.Step(dt);
}

// The first object of that name in the scene, preferring one the player can see (two windows may share a
// name); nullptr when there is none.
inline Engine::GameObject* FindByName(Engine::Runtime& rt, const std::string& name) {
    for (bool activeOnly : {true, false}) {
        std::function<Engine::GameObject*(Engine::GameObject&)> walk = [&](Engine::GameObject& o) -> Engine::GameObject* {
            if (activeOnly && !o.ActiveInHierarchy()) return nullptr;
            if (o.Name() == name) return &o;
            for (size_t i = 0; i < o.transform().ChildCount(); ++i)
                if (auto* f = walk(o.transform().GetChild(i)->gameObject())) return f;
            return nullptr;
        };
        for (auto& r : rt.GetScene().Roots())
            if (auto* f = walk(*r)) return f;
    }
    return nullptr;
}

// A tap at a screen point through the real input path: the finger goes down for a frame, then up.
inline void TapScreen(Engine::Runtime& rt, Engine::Vector2 p) {
    Engine::Input::FingerDown(0, p);
    StepFrames(rt, 1);
    Engine::Input::FingerUp(0, p);
    StepFrames(rt, 1);
}

// Writes `text` to `path` and gives the path back, for a command line.
inline std::string WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
    return path.string();
}

// Every message of the content error `load` throws, one a line; empty when it loads cleanly.
inline std::string ContentErrorsOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const Engine::ContentError& e) {
        std::string all;
        for (const auto& m : e.Errors()) all += m + "\n";
        return all;
    }
    return {};
}

}  // namespace TestSupport
