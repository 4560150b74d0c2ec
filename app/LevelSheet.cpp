/*
 * Draws picture sheets of the game's levels: a map of each one, and a contact sheet with two
 * screenshots per level from a run by the greedy bot. RunLevelSheet lists the levels once, then
 * boots each level twice, first for its map and then for the bot's run. Each of those boots gets a
 * new Runtime, an emptied save folder and the same seed, so no level depends on the ones before
 * it. The screenshots are copied out of one shared picture surface and kept in memory until the
 * contact sheet is put together at the end.
 */
#include "app/LevelSheet.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/Bot.hpp"
#include "app/GameLoop.hpp"
#include "app/render/FrameRenderer.hpp"
#include "app/render/LevelMap.hpp"
#include "app/render/Screenshot.hpp"
#include "app/render/TextCache.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/Random.hpp"
#include "engine/services/Screen.hpp"
#include "framework/analytics/AnalyticsOutbox.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/Singleton.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"

namespace App {

namespace {

using OrvaneCore::Managers::GameState;
using OrvaneCore::Managers::Singleton;
using OrvaneGame::Managers::LevelManager;

constexpr const char* kGameScene = "GameScene";
constexpr float kDt = 1.0f / 60.0f;
constexpr int kScreenWidth = 540, kScreenHeight = 960;
// Half a second at kDt. The bot holds still until this frame has passed, so the picture shows the
// level before its first touch.
constexpr int kStartShotFrame = 30;          // after the level loaded: the interface is up
constexpr int kBonusShotDelay = 75;          // frames into the bonus section: the camera has turned to its walls
constexpr int kMaxFrames = 60 * 180;         // three minutes of game time: a run that long is stuck
// Divides the 540 x 960 screen evenly, into 180 x 320.
constexpr int kShrink = 3;                   // screenshots on the contact sheet, a third of their size
constexpr int kTileGap = 6, kTileTitle = 26, kTilesPerRow = 5;

// `index` counts within the level's own list, so a campaign level and a random one can share it;
// `random` tells them apart.
struct LevelEntry {
    std::string name;
    bool random = false;
    int index = 0;
};

// Owns both surfaces. Either stays null when its picture was not taken, which SDL_FreeSurface
// accepts.
struct Shots {
    SDL_Surface* start = nullptr;
    SDL_Surface* bonus = nullptr;
    std::string note;   // how the bot's run went
    ~Shots() {
        SDL_FreeSurface(start);
        SDL_FreeSurface(bonus);
    }
};

// A software renderer drawing into a surface of its own.
struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Canvas(int width, int height) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) throw std::runtime_error(std::string("cannot make a picture surface: ") + SDL_GetError());
        renderer = SDL_CreateSoftwareRenderer(surface);
        // A constructor that throws gets no destructor call, so the surface is freed here by hand.
        if (!renderer) {
            SDL_FreeSurface(surface);
            throw std::runtime_error(std::string("cannot start the software renderer: ") + SDL_GetError());
        }
    }
    // The renderer goes first, since it draws into the surface.
    ~Canvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // A copy would free the same surface and renderer a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
};

// The game scene booted on a fresh save, showing the chosen level.
LevelManager& Boot(Engine::Runtime& runtime, const LevelEntry* level) {
    runtime.GetScene().LoadSceneNow(kGameScene);
    runtime.Step(kDt);
    auto lm = Singleton::Get<LevelManager>();
    if (!lm) throw std::runtime_error(std::string("the scene ") + kGameScene + " has no level manager");
    // The wins that lead up to this level: with 10 campaign levels, the random level at index 2
    // comes after 12 wins and is number 13. Level numbers start at 1, hence the + 1 in the call
    // below.
    if (level) {
        // Shown as a player reaching it would see it: its number, and so its palette.
        const int won = (level->random ? static_cast<int>(lm->LevelList().size()) : 0) + level->index;
        // JumpToLevel's true only says that a level was loaded; the list and index are compared as
        // well, so that a different level is never drawn under this one's name.
        if (!JumpToLevel(won + 1) || !lm->CurrentLevel() || lm->IsRandom() != level->random || lm->CurrentLevelIndex() != level->index)
            throw std::runtime_error("the level " + level->name + " could not be chosen");
        runtime.Step(kDt);   // the level's starters run on their first frame (the bonus section is built then)
        runtime.Step(kDt);
    }
    return *lm;
}

// Campaign levels first, then the random pool, each with indices from 0. The names are copied out
// because the runtime and its scene end with this function.
std::vector<LevelEntry> ListLevels() {
    Engine::Runtime runtime;
    LevelManager& lm = Boot(runtime, nullptr);
    std::vector<LevelEntry> out;
    for (size_t i = 0; i < lm.LevelList().size(); ++i) out.push_back({lm.LevelList()[i].name, false, static_cast<int>(i)});
    for (size_t i = 0; i < lm.RandomLevelList().size(); ++i) out.push_back({lm.RandomLevelList()[i].name, true, static_cast<int>(i)});
    return out;
}

// For example, the third pool level "Levels/Foo" gives "random-03-Foo.png". A name without a slash
// is kept whole: find_last_of returns npos, and adding 1 wraps it to 0. The number keeps levels
// with the same last name part in separate files.
std::string FileName(const LevelEntry& level, int number) {
    std::string name = level.name.substr(level.name.find_last_of('/') + 1);
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%s-%02d-", level.random ? "random" : "campaign", number);
    return prefix + name + ".png";
}

std::string Title(const LevelEntry& level, int number, int count) {
    return level.name + (level.random ? "   random pool " : "   campaign ") + std::to_string(number) + " of " + std::to_string(count);
}

// The caller owns the result, which is null if SDL cannot make it. A copy is needed because the
// next drawing goes over the same picture surface.
SDL_Surface* Copy(SDL_Surface* s) { return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0); }

// Plays the level with the greedy bot: a picture of its start, then one of its bonus section.
void TakeShots(const LevelEntry& level, uint64_t seed, Render::FrameRenderer& frame, SDL_Surface* picture, Shots& shots) {
    // Seeded before the scene is booted, so that random draws made while loading repeat too.
    Engine::Random::InitState(seed);
    Engine::Runtime runtime;
    Boot(runtime, &level);
    auto gm = Singleton::Get<OrvaneGame::Managers::GameManager>();
    bool failed = false, won = false;
    // Declared after the two flags, so it is destroyed before the variables its handlers write to.
    Engine::ConnectionList ends;
    if (gm) {
        ends.Add(gm->OnLevelFailStarted.Add([&failed] { failed = true; }));
        ends.Add(gm->OnLevelWinStarted.Add([&won] { won = true; }));
    }
    std::unique_ptr<Bot> bot = MakeBot("greedy", seed);
    EngineInputSink sink;
    auto shoot = [&]() {
        frame.Draw(runtime.GetScene());
        // SDL may hold drawing commands back in a batch; the flush puts them into the surface
        // before its pixels are copied.
        SDL_RenderFlush(frame.Sdl());
        frame.Text().EndFrame();
        return Copy(picture);
    };
    int bonusAt = -1;
    for (int f = 0; f < kMaxFrames; ++f) {
        auto* states = OrvaneCore::Managers::GameStateHandler::Instance();
        const GameState state = states ? states->CurrentState() : GameState::GameStarted;
        if (f == kStartShotFrame) shots.start = shoot();
        // Remembers only the first frame of the bonus section; the picture's delay and the time in
        // the note both count from it.
        if (state == GameState::Bonus && bonusAt < 0) bonusAt = f;
        // Whichever comes first: the delay has passed, or the section ended sooner, so a short one
        // still gets a picture. This stands before the check of the end flags, so a win seen in
        // the frame the section is left does not lose the picture. A section entered at frame 1230
        // is normally shot at 1305, and its note says (1230 - 30) / 60 = 20.0 s.
        if (bonusAt >= 0 && (f - bonusAt == kBonusShotDelay || state != GameState::Bonus)) {
            shots.bonus = shoot();
            char note[96];
            std::snprintf(note, sizeof note, "bonus section reached after %.1f s", static_cast<double>(bonusAt - kStartShotFrame) * kDt);
            shots.note = note;
            return;
        }
        if (failed || won) {
            shots.note = failed ? "the greedy bot failed before the bonus section" : "won without a bonus section";
            return;
        }
        if (f > kStartShotFrame) {
            BotView view;
            view.frame = f;
            // The same size as the picture and Engine::Screen; the bot works out its finger
            // positions as fractions of it.
            view.screenSize = {static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight)};
            view.state = state;
            view.road = SenseRoadFor(*bot, view.state, runtime.GetScene());
            bot->Act(view, sink);
        }
        runtime.Step(kDt);
    }
    // The start picture is kept; only the bonus one is missing.
    shots.note = "the greedy bot did not reach the bonus section in three minutes";
}

// A box-filtered copy of `from`, `kShrink` times smaller, at (x, y) of `to` (both ARGB8888).
void Shrink(SDL_Surface* from, SDL_Surface* to, int x, int y) {
    const int w = from->w / kShrink, h = from->h / kShrink;
    for (int ty = 0; ty < h; ++ty)
        for (int tx = 0; tx < w; ++tx) {
            // Pixels that would fall past the right or bottom edge of `to` are dropped.
            if (x + tx >= to->w || y + ty >= to->h) continue;
            unsigned sum[3] = {0, 0, 0};
            for (int dy = 0; dy < kShrink; ++dy) {
                // The pitch is in bytes and may be more than the width times 4, so rows are found
                // by it, in steps of 4-byte pixels.
                const auto* row = static_cast<const Uint32*>(from->pixels) + (ty * kShrink + dy) * (from->pitch / 4);
                for (int dx = 0; dx < kShrink; ++dx) {
                    const Uint32 p = row[tx * kShrink + dx];
                    sum[0] += (p >> 16) & 0xFF;
                    sum[1] += (p >> 8) & 0xFF;
                    sum[2] += p & 0xFF;
                }
            }
            // Nine source pixels make one: three with red 255 and six with red 0 give 765 / 9 =
            // 85. The source's alpha is ignored and the result is opaque.
            const unsigned n = kShrink * kShrink;
            auto* out = static_cast<Uint32*>(to->pixels) + (y + ty) * (to->pitch / 4) + (x + tx);
            *out = 0xFF000000u | ((sum[0] / n) << 16) | ((sum[1] / n) << 8) | (sum[2] / n);
        }
}

// The colour is set before each drawing because the texture belongs to the cache and may have been
// tinted by an earlier label. Text without a texture is skipped.
void DrawLabel(SDL_Renderer* renderer, Render::TextCache& text, const std::string& s, int size, int x, int y, SDL_Color color) {
    if (const Render::TextTexture* t = text.Get(s, size)) {
        SDL_SetTextureColorMod(t->texture, color.r, color.g, color.b);
        SDL_Rect at{x, y, t->width, t->height};
        SDL_RenderCopy(renderer, t->texture, nullptr, &at);
    }
}

bool WriteContactSheet(const std::vector<LevelEntry>& levels, const std::vector<std::unique_ptr<Shots>>& shots,
                       const std::string& path, std::string& error) {
    const int shotW = kScreenWidth / kShrink, shotH = kScreenHeight / kShrink;
    const int tileW = 2 * shotW + kTileGap, tileH = kTileTitle + shotH + 20;
    // At least one column even for an empty list, since the row count and tileAt divide by it.
    const int columns = std::min<int>(kTilesPerRow, std::max<int>(1, static_cast<int>(levels.size())));
    // Rounded up: 12 levels in 5 columns take (12 + 4) / 5 = 3 rows. The sheet is then 5 * 384 + 6
    // = 1926 wide and 3 * 378 + 6 = 1140 high.
    const int rows = (static_cast<int>(levels.size()) + columns - 1) / columns;
    Canvas sheet(columns * (tileW + 3 * kTileGap) + kTileGap, std::max(1, rows) * (tileH + 2 * kTileGap) + kTileGap);
    SDL_SetRenderDrawColor(sheet.renderer, 34, 40, 52, 255);
    SDL_RenderClear(sheet.renderer);
    // The clear has to reach the surface now. Left in the renderer's queue, it would run after
    // Shrink has written its pixels and wipe them out.
    SDL_RenderFlush(sheet.renderer);
    // Fills row by row: in 5 columns, tile 7 is in column 2 of row 1, at (774, 384).
    auto tileAt = [&](size_t i) {
        return SDL_Point{kTileGap + static_cast<int>(i % columns) * (tileW + 3 * kTileGap),
                         kTileGap + static_cast<int>(i / columns) * (tileH + 2 * kTileGap)};
    };
    // The pictures first, straight into the surface; the words over them through the renderer.
    for (size_t i = 0; i < levels.size(); ++i) {
        const SDL_Point at = tileAt(i);
        if (shots[i]->start) Shrink(shots[i]->start, sheet.surface, at.x, at.y + kTileTitle);
        if (shots[i]->bonus) Shrink(shots[i]->bonus, sheet.surface, at.x + shotW + kTileGap, at.y + kTileTitle);
    }
    // Declared after the sheet, so the cache goes before the renderer it was made with.
    Render::TextCache text(sheet.renderer);
    const SDL_Color ink{236, 240, 246, 255}, faint{150, 160, 178, 255}, warn{255, 170, 90, 255};
    for (size_t i = 0; i < levels.size(); ++i) {
        const SDL_Point at = tileAt(i);
        DrawLabel(sheet.renderer, text, (levels[i].random ? "random: " : "") + levels[i].name.substr(levels[i].name.find_last_of('/') + 1), 17,
                  at.x, at.y + 2, ink);
        if (!shots[i]->bonus) {
            SDL_Rect empty{at.x + shotW + kTileGap, at.y + kTileTitle, shotW, shotH};
            SDL_SetRenderDrawColor(sheet.renderer, 60, 66, 80, 255);
            SDL_RenderFillRect(sheet.renderer, &empty);
            DrawLabel(sheet.renderer, text, "no bonus", 16, empty.x + 10, empty.y + shotH / 2 - 10, warn);
        }
        DrawLabel(sheet.renderer, text, shots[i]->note, 12, at.x, at.y + kTileTitle + shotH + 3, shots[i]->bonus ? faint : warn);
    }
    return Render::SaveScreenshot(sheet.renderer, path, error);
}

}  // namespace

// Returns 0 when the map files and the contact sheet were all written, else 1. A file that cannot
// be written is counted and the work goes on; a level that cannot be booted throws and ends the
// whole sheet.
int RunLevelSheet(const Options& options) {
    namespace fs = std::filesystem;
    const fs::path out(options.levelSheet);
    // The runs play on saves of their own, never the player's.
    const fs::path data = out / ".level-sheet-data";
    Options common = options;
    common.dataDir = data.string();
    std::error_code ec;
    fs::create_directories(out / "levels", ec);
    if (ec) {
        std::cerr << "orvane: cannot make " << (out / "levels").string() << ": " << ec.message() << "\n";
        return 1;
    }
    // Every run starts from a save of its own, as a new player's would.
    auto freshSave = [&data](bool again = true) {
        // Errors are ignored; a folder that is not there yet is not one for remove_all.
        std::error_code ignored;
        fs::remove_all(data, ignored);
        if (again) fs::create_directories(data, ignored);
    };
    freshSave();
    ApplyCommonOptions(common);
    // What the runs log is the game's business (`orvane validate` checks the content); only errors show here.
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    // Stops on bad project content before any scene is booted.
    if (!Engine::Content::ProjectErrors().empty()) throw Engine::ContentError(Engine::Content::ProjectErrors());
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    Engine::Screen::SetSize(kScreenWidth, kScreenHeight);
    Engine::Audio::Start(true);
    // With no seed given it is 1 rather than a random number, so repeated sheets start their runs
    // alike.
    const uint64_t seed = options.seed.value_or(1);

    const std::vector<LevelEntry> levels = ListLevels();
    const int campaign = static_cast<int>(std::count_if(levels.begin(), levels.end(), [](const LevelEntry& l) { return !l.random; }));
    const int pool = static_cast<int>(levels.size()) - campaign;
    // One canvas and frame renderer serve all the bot runs; the renderer is declared second and so
    // is destroyed first.
    Canvas picture(kScreenWidth, kScreenHeight);
    Render::FrameRenderer frame(picture.renderer);
    std::vector<std::unique_ptr<Shots>> shots;
    int failures = 0;
    for (const LevelEntry& level : levels) {
        const int number = level.index + 1;
        const std::string file = (out / "levels" / FileName(level, number)).string();
        std::string error, drawn;
        {
            // The block ends this runtime before the save folder is emptied again and TakeShots
            // makes a runtime of its own.
            freshSave();
            Engine::Random::InitState(seed);
            Engine::Runtime runtime;
            LevelManager& lm = Boot(runtime, &level);
            if (!lm.CurrentLevel()) throw std::runtime_error("the level " + level.name + " did not load");
            Render::LevelMap map(lm.CurrentLevel()->gameObject(), Title(level, number, level.random ? pool : campaign));
            Canvas page(map.Width(), map.Height());
            Render::TextCache text(page.renderer);
            map.Draw(page.renderer, text);
            // Kept as text, because the map is gone by the time the line is printed after the
            // bot's run.
            drawn = std::to_string(map.NameCount()) + " things named, " + std::to_string(map.Columns()) + " columns";
            if (!Render::SaveScreenshot(page.renderer, file, error)) {
                std::cerr << "orvane: cannot write " << file << ": " << error << "\n";
                ++failures;
            }
        }
        // Added for each level in turn, so that shots[i] belongs to levels[i], as
        // WriteContactSheet expects.
        shots.push_back(std::make_unique<Shots>());
        freshSave();
        TakeShots(level, seed, frame, picture.surface, *shots.back());
        std::cout << level.name << ": " << file << " (" << drawn << "); " << shots.back()->note << "\n";
    }
    const std::string sheetFile = (out / "contact-sheet.png").string();
    std::string error;
    if (!WriteContactSheet(levels, shots, sheetFile, error)) {
        std::cerr << "orvane: cannot write " << sheetFile << ": " << error << "\n";
        ++failures;
    } else {
        std::cout << "contact sheet: " << sheetFile << "\n";
    }
    OrvaneCore::Analytics::AnalyticsOutbox::Quit();
    Engine::Audio::Shutdown();
    // Removes the runs' save folder without making it again, once the outbox and the audio have
    // been shut down.
    freshSave(false);
    return failures == 0 ? 0 : 1;
}

}  // namespace App
