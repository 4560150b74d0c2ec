// Helpers shared by the interface tests: a screen size that is put back afterwards, and rectangle checks.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/services/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Rect.hpp"

namespace UiTest {

// Sets the screen for one test and restores the one before.
class ScreenSize {
public:
    // The current size is stored by the initialisers, before the body replaces it. Objects can
    // therefore be nested: an inner one puts back the size set by the outer one.
    ScreenSize(int width, int height) : _width(Engine::Screen::Width()), _height(Engine::Screen::Height()) {
        Engine::Screen::SetSize(width, height);
    }
    ~ScreenSize() { Engine::Screen::SetSize(_width, _height); }
    // A copy would restore the stored size a second time, at a moment of its own.
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;

private:
    int _width;
    int _height;
};

// The tolerance applies to each of the four values separately, as an absolute difference in their
// own unit. Wrapped in EXPECT_TRUE, a failure prints both rectangles.
inline ::testing::AssertionResult RectNear(const Engine::UI::Rect& actual, const Engine::UI::Rect& expected,
                                           float tolerance = 0.01f) {
    auto near = [&](float a, float b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.x, expected.x) && near(actual.y, expected.y) && near(actual.width, expected.width) &&
        near(actual.height, expected.height))
        return ::testing::AssertionSuccess();
    auto show = [](const Engine::UI::Rect& r) {
        return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
               std::to_string(r.height) + ")";
    };
    return ::testing::AssertionFailure() << "rect " << show(actual) << ", expected " << show(expected);
}

// The path is relative to the root and separated by slashes, such as "Panel/Next/Label". A wrong
// path throws with its text, so the test fails there and no null pointer is followed. The tests
// also use it to reach inactive children.
inline Engine::GameObject& Child(Engine::GameObject& root, const std::string& path) {
    Engine::Transform* t = root.transform().Find(path);
    if (!t) throw std::runtime_error("no object at '" + path + "'");
    return t->gameObject();
}

}  // namespace UiTest
