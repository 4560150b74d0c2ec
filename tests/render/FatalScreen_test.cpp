// The screen of a run that cannot go on: the message wrapped to the screen, drawn where a player reads it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "app/render/FatalScreen.hpp"
#include "app/render/TextCache.hpp"

namespace {

class Surface {
public:
    Surface(int w, int h)
        : _surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          _renderer(SDL_CreateSoftwareRenderer(_surface)),
          _text(std::make_unique<Render::TextCache>(_renderer)) {}
    ~Surface() {
        _text.reset();
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_surface);
    }
    SDL_Renderer* Renderer() const { return _renderer; }
    Render::TextCache& Text() { return *_text; }
    // Pixels of the band of rows [y0, y1) bright enough to be text on the dark screen.
    int TextPixels(int y0, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch);
            for (int x = 0; x < _surface->w; ++x) n += ((row[x] >> 8) & 0xFF) > 150;   // green channel
        }
        return n;
    }

private:
    SDL_Surface* _surface;
    SDL_Renderer* _renderer;
    std::unique_ptr<Render::TextCache> _text;
};

TEST(FatalScreen, LongMessagesWrapToTheWidthKeepingTheirOwnLineBreaks) {
    Surface s(540, 960);
    ASSERT_TRUE(s.Text().HasFont());
    const std::string message =
        "orvane: bad content:\ntemplates/managers/CameraManager.json: /components/0/cameraManagerBlueprint: no camera manager "
        "template is set\nassets/a_file_name_far_too_long_to_fit_on_one_line_of_this_narrow_screen_without_being_cut.json";
    const int width = 300;
    const auto lines = Render::WrapText(s.Text(), message, 20, width);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines.front(), "orvane: bad content:");
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_LE(s.Text().Measure(l, 20), width) << l;
        joined += l;
    }
    // Nothing is lost but the spaces where lines were broken and the message's own line breaks.
    std::string expected;
    for (char c : message)
        if (c != ' ' && c != '\n') expected += c;
    std::erase(joined, ' ');
    EXPECT_EQ(joined, expected);
    EXPECT_EQ(Render::WrapText(s.Text(), "one\n\nthree", 20, width), (std::vector<std::string>{"one", "", "three"}));
}

TEST(FatalScreen, TheMessageIsDrawnBelowTheTitleAndTooManyLinesEndInACount) {
    Surface s(540, 960);
    ASSERT_TRUE(s.Text().HasFont());
    Render::DrawFatalScreen(s.Renderer(), s.Text(), "orvane: bad content:\nproject.json: /scenes/1: no scene 'Gone'");
    EXPECT_GT(s.TextPixels(80, 140), 50);    // the message's first lines
    EXPECT_EQ(s.TextPixels(300, 880), 0);    // and nothing further down but the hint at the bottom
    EXPECT_GT(s.TextPixels(880, 960), 50);

    EXPECT_EQ(Render::FatalScreenLines(s.Text(), "one\ntwo", 540, 960), (std::vector<std::string>{"one", "two"}));
    std::string many;
    for (int i = 0; i < 200; ++i) many += "templates/L" + std::to_string(i) + ".json: /x: broken\n";
    const auto lines = Render::FatalScreenLines(s.Text(), many, 540, 960);
    ASSERT_GT(lines.size(), 20u);
    ASSERT_LT(lines.size(), 60u);
    EXPECT_EQ(lines[lines.size() - 2], "templates/L" + std::to_string(lines.size() - 2) + ".json: /x: broken");
    // 201 lines (the last one empty), of which all but the count line's room are shown.
    EXPECT_EQ(lines.back(), "... and " + std::to_string(201 - (lines.size() - 1)) + " more line(s) on standard error");
    Render::DrawFatalScreen(s.Renderer(), s.Text(), many);
    EXPECT_GT(s.TextPixels(300, 860), 1000);   // the screen fills up
}

}  // namespace
