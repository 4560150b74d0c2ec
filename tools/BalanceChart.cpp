// balance_chart CSV PNG: draws what scripts/balance measured so a designer sees the economy's curve at a
// glance: the money each bot earned at every level number and the run time it took there, one line per
// bot, the campaign and the random pool apart, failed tries marked. It draws with the game's own software
// renderer, text and PNG writer, so it needs no other graphics library.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/render/Screenshot.hpp"
#include "app/render/TextCache.hpp"

namespace {

// Turns a CSV of played levels into one PNG with two stacked panels, money above and run time
// below. `main` passes the file through `ReadTable`, which sums the rows into a `Table` per bot
// and level, and `DrawChart` paints that table on a `Canvas` and saves it last. Both panels come
// from `DrawPanel`, which is told by a member pointer which sum of a `Point` to plot. A bot's
// place in `Table::bots` fixes its colour, its legend place and its line thickness. Bad input and
// failed drawing or saving travel as exceptions to `main`, which prints them and returns 1.
constexpr int kWidth = 1200, kHeight = 800;

// One level number as one bot played it: the sums over its tries there.
struct Point {
    double money = 0.0, time = 0.0;
    int tries = 0, failed = 0;
    bool random = false;
};

// `bots` and `points` must hold the same names: `DrawPanel` looks up each entry of `bots` with
// `at`, which throws on a missing one. The inner map sorts by level number, so a bot's line runs
// left to right whatever the order of the rows.
struct Table {
    std::vector<std::string> bots;                        // in the order they first appear
    std::map<std::string, std::map<int, Point>> points;   // bot -> level number -> point
    int firstRandom = 0;                                  // lowest level number from the random pool; 0 for none
    int lastLevel = 0;
};

// Splits at every comma; quotes have no special meaning.
std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ',')) out.push_back(cell);
    // `getline` gives no cell after a closing comma: "a,b," yields only "a" and "b". The empty
    // third cell is added here, so that the row still matches the header's cell count.
    if (!line.empty() && line.back() == ',') out.emplace_back();
    return out;
}

// Accepts a cell only if it is a finite number from end to end. `stod` alone would read "12x" as
// 12 and would take "nan" or "inf"; these, like the exceptions of `stod`, end at the one throw
// below, with `where` naming the place.
double Number(const std::string& text, const std::string& where) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        if (used == text.size() && std::isfinite(v)) return v;
    } catch (const std::exception&) {
    }
    throw std::runtime_error(where + ": '" + text + "' is not a number");
}

Table ReadTable(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::string line;
    if (!std::getline(in, line)) throw std::runtime_error(path + ": no header line");
    const std::vector<std::string> header = SplitCsv(line);
    // Finds columns by name, so their order is free and additional ones do no harm. A missing one
    // stops the run before any row is read.
    auto column = [&](const std::string& name) {
        const auto at = std::find(header.begin(), header.end(), name);
        if (at == header.end()) throw std::runtime_error(path + ": no column '" + name + "'");
        return static_cast<size_t>(at - header.begin());
    };
    const size_t bot = column("bot"), number = column("level_number"), random = column("random"),
                 result = column("result"), time = column("time"), money = column("money");
    Table t;
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        const std::vector<std::string> cells = SplitCsv(line);
        const std::string where = path + ":" + std::to_string(lineNo);
        // Must come before the cells are indexed: the column positions were taken from the header,
        // and a shorter row could be read past its end.
        if (cells.size() != header.size())
            throw std::runtime_error(where + ": " + std::to_string(cells.size()) + " cells, the header has " +
                                     std::to_string(header.size()));
        const int level = static_cast<int>(Number(cells[number], where + ": level_number"));
        // Level 0 has to stay impossible, because 0 in `firstRandom` means that there is no random
        // pool.
        if (level < 1) throw std::runtime_error(where + ": level_number below 1");
        // Has to run before the next line, whose `operator[]` creates the bot's entry; after that
        // the bot would look known and never reach `bots`.
        if (!t.points.count(cells[bot])) t.bots.push_back(cells[bot]);
        Point& p = t.points[cells[bot]][level];
        p.money += Number(cells[money], where + ": money");
        p.time += Number(cells[time], where + ": time");
        ++p.tries;
        // Any result other than "won" counts as a failed try, and its money and time are in the
        // sums all the same.
        if (cells[result] != "won") ++p.failed;
        p.random = cells[random] == "1" || cells[random] == "true";
        if (p.random && (t.firstRandom == 0 || level < t.firstRandom)) t.firstRandom = level;
        t.lastLevel = std::max(t.lastLevel, level);
    }
    if (t.bots.empty()) throw std::runtime_error(path + ": no levels played");
    return t;
}

// A round step for about `parts` ticks up to `top`: 1, 2 or 5 times a power of ten.
double NiceStep(double top, int parts) {
    // For a top of 1234 and 5 parts, raw is 246.8 and power 100; 200 is too small, so the step is
    // 500. The floor of 1e-9 keeps `log10` away from zero when every value is 0.
    const double raw = std::max(top, 1e-9) / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    return 10.0 * power;
}

std::string TickText(double v) {
    char buf[32];
    // Ticks are reached by adding the step repeatedly, so a whole number may be off by a rounding
    // error; the tolerance still prints it without a decimal.
    if (std::fabs(v - std::round(v)) < 1e-9) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

struct Colour {
    Uint8 r, g, b;
};
// Apart for every kind of colour vision: blue, orange, bluish green, then more.
constexpr Colour kBotColours[] = {{0, 114, 178}, {230, 159, 0}, {0, 158, 115}, {204, 121, 167}, {86, 180, 233}, {120, 120, 120}};
constexpr Colour kInk{40, 40, 48}, kGrid{225, 225, 232}, kFailed{200, 20, 40};

// Owns an in-memory surface, the software renderer that draws into it and the text cache built on
// that renderer. No window is involved. Copying is forbidden because two owners would free the
// same SDL objects.
class Canvas {
public:
    Canvas() {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!_surface) throw std::runtime_error(std::string("cannot make the picture: ") + SDL_GetError());
        _renderer = SDL_CreateSoftwareRenderer(_surface);
        if (!_renderer) throw std::runtime_error(std::string("cannot start the renderer: ") + SDL_GetError());
        _text = std::make_unique<Render::TextCache>(_renderer);
        if (!_text->HasFont()) throw std::runtime_error("no font found for the chart's text (set ORVANE_FONT)");
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, 255, 255, 255, 255);
        SDL_RenderClear(_renderer);
    }
    ~Canvas() {
        // Teardown runs in reverse order of creation: the cache was built on the renderer, and the
        // renderer draws into the surface, so each goes before what it depends on.
        _text.reset();
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_surface) SDL_FreeSurface(_surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Line(float x0, float y0, float x1, float y1, Colour c, int thickness = 1) {
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
        for (int i = 0; i < thickness; ++i) {
            // Centres the strokes on the line: thickness 2 gives offsets -0.5 and 0.5, thickness 3
            // gives -1, 0 and 1.
            const float o = static_cast<float>(i) - static_cast<float>(thickness - 1) * 0.5f;
            // Thickness across the line's main direction.
            if (std::fabs(x1 - x0) >= std::fabs(y1 - y0)) SDL_RenderDrawLineF(_renderer, x0, y0 + o, x1, y1 + o);
            else SDL_RenderDrawLineF(_renderer, x0 + o, y0, x1 + o, y1);
        }
    }
    void Box(float x, float y, float w, float h, Colour c) {
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
        const SDL_FRect r{x, y, w, h};
        SDL_RenderFillRectF(_renderer, &r);
    }
    // Text with its left, centre or right (align -1, 0, 1) at x and its middle at y.
    void Text(const std::string& s, float x, float y, int px, Colour c, int align = -1) {
        const Render::TextTexture* t = _text->Get(s, px);
        if (!t) return;
        // The cache is asked by text and size only, so colour is applied here. The setting stays
        // on the texture, hence it is set before each copy.
        SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
        const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
        const SDL_FRect r{x - (align == 0 ? w * 0.5f : align > 0 ? w : 0.0f), y - h * 0.5f, w, h};
        SDL_RenderCopyF(_renderer, t->texture, nullptr, &r);
    }
    int Measure(const std::string& s, int px) { return _text->Measure(s, px); }
    void Save(const std::string& path) {
        std::string error;
        if (!Render::SaveScreenshot(_renderer, path, error)) throw std::runtime_error(error);
    }

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<Render::TextCache> _text;
};

// A failed try: a ring round the point.
void Ring(Canvas& c, float x, float y) {
    c.Line(x - 8.0f, y - 8.0f, x + 8.0f, y - 8.0f, kFailed, 2);
    c.Line(x - 8.0f, y + 8.0f, x + 8.0f, y + 8.0f, kFailed, 2);
    c.Line(x - 8.0f, y - 8.0f, x - 8.0f, y + 8.0f, kFailed, 2);
    c.Line(x + 8.0f, y - 8.0f, x + 8.0f, y + 8.0f, kFailed, 2);
}

// One chart of a value per level number, in the box [left, right] × [top, bottom].
void DrawPanel(Canvas& c, const Table& t, const std::string& title, double Point::*value, float top, float bottom) {
    constexpr float left = 100.0f, right = kWidth - 30.0f;
    // The maximum is taken over all bots, so they share one scale and can be compared.
    double highest = 0.0;
    for (const auto& [bot, levels] : t.points)
        for (const auto& [level, p] : levels) highest = std::max(highest, p.*value);
    const double step = NiceStep(highest, 5);
    // Rounds up to a whole number of steps: 1234 with step 500 gives 1500. At least one step is
    // kept, so that `yOf` never divides by zero when all values are 0.
    const double ceiling = std::max(step, std::ceil(highest / step) * step);
    const int levels = std::max(1, t.lastLevel);
    // Spreads the levels evenly with 20 pixels free at each side: with 11 levels, level 1 is at
    // 120, level 6 at 635 and level 11 at 1150. A single level sits in the middle, since the
    // formula would divide by zero.
    auto xOf = [&](int level) {
        return levels == 1 ? (left + right) * 0.5f
                           : left + 20.0f + (right - left - 40.0f) * static_cast<float>(level - 1) / static_cast<float>(levels - 1);
    };
    // Screen y grows downwards, so 0 lies on `bottom` and `ceiling` on `top`.
    auto yOf = [&](double v) { return bottom - static_cast<float>(v / ceiling) * (bottom - top); };

    c.Text(title, left, top - 22.0f, 22, kInk);
    // The extra hundredth of a step keeps the top grid line when the added steps end slightly
    // above `ceiling`.
    for (double v = 0.0; v <= ceiling + step * 0.01; v += step) {
        c.Line(left, yOf(v), right, yOf(v), kGrid);
        c.Text(TickText(v), left - 10.0f, yOf(v), 16, kInk, 1);
    }
    // Level numbers along the bottom, thinned out so that they never touch.
    const int every = std::max(1, static_cast<int>(std::ceil(levels * 34.0 / (right - left))));
    for (int level = 1; level <= levels; ++level)
        if ((level - 1) % every == 0 || level == levels) {
            c.Line(xOf(level), bottom, xOf(level), bottom + 5.0f, kInk);
            c.Text(std::to_string(level), xOf(level), bottom + 16.0f, 15, kInk, 0);
        }
    // The divider stands halfway between the last level before the pool and the pool's first. If
    // the pool starts at level 1, there is nothing to its left to separate.
    if (t.firstRandom > 1) {
        const float x = (xOf(t.firstRandom - 1) + xOf(t.firstRandom)) * 0.5f;
        for (float y = top; y < bottom; y += 12.0f) c.Line(x, y, x, std::min(bottom, y + 6.0f), kInk);
        c.Text("random pool", x + 8.0f, top + 10.0f, 15, kInk);
    }
    c.Line(left, bottom, right, bottom, kInk, 2);
    c.Line(left, top, left, bottom, kInk, 2);

    for (size_t b = 0; b < t.bots.size(); ++b) {
        const Colour colour = kBotColours[b % std::size(kBotColours)];
        const auto& points = t.points.at(t.bots[b]);
        bool first = true;
        float px = 0.0f, py = 0.0f;
        for (const auto& [level, p] : points) {
            const float x = xOf(level), y = yOf(p.*value);
            // Each bot's line is thinner than the one drawn before it, so that lines that coincide stay seen.
            if (!first) c.Line(px, py, x, y, colour, 2 + 2 * static_cast<int>(t.bots.size() - 1 - b));
            first = false;
            px = x;
            py = y;
        }
        // A second pass, so that the bot's markers lie on top of its own line.
        for (const auto& [level, p] : points) {
            const float x = xOf(level), y = yOf(p.*value);
            c.Box(x - 4.0f, y - 4.0f, 8.0f, 8.0f, colour);
            if (p.failed > 0) Ring(c, x, y);
        }
    }
}

void DrawChart(const Table& t, const std::string& out) {
    Canvas c;
    c.Text("Balance: what each bot earned and how long it ran, per level", 30.0f, 28.0f, 26, kInk);
    // The legend: a row under the title.
    float x = 100.0f;
    for (size_t b = 0; b < t.bots.size(); ++b) {
        c.Box(x, 63.0f, 28.0f, 6.0f, kBotColours[b % std::size(kBotColours)]);
        c.Text(t.bots[b], x + 36.0f, 66.0f, 18, kInk);
        // Moves past the swatch and its gap, the name as measured at the size it was drawn, and 40
        // pixels of space.
        x += 36.0f + static_cast<float>(c.Measure(t.bots[b], 18)) + 40.0f;
    }
    Ring(c, x + 10.0f, 66.0f);
    c.Text("a failed try", x + 28.0f, 66.0f, 18, kInk);
    DrawPanel(c, t, "money earned in the level (all tries)", &Point::money, 130.0f, 410.0f);
    DrawPanel(c, t, "run time, seconds (all tries)", &Point::time, 490.0f, 750.0f);
    c.Text("level number", kWidth * 0.5f, kHeight - 14.0f, 16, kInk, 0);
    c.Save(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: balance_chart BALANCE.csv CHART.png\n";
        return 2;
    }
    try {
        // The canvas lives inside `DrawChart`, so its SDL objects are gone before either
        // `SDL_Quit` runs, even after an exception.
        DrawChart(ReadTable(argv[1]), argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "balance_chart: " << e.what() << "\n";
        SDL_Quit();
        return 1;
    }
    SDL_Quit();
    return 0;
}
