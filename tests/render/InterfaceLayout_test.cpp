// The shipped interface drawn on screens of the shapes phones and tablets have, measured by where its texts
// really land: a label's drawn box is what changes on screen when its text is taken away. Titles keep a
// margin to the edges, the settings switches never sit on their state words, and the number under the
// level plate comes with the word that says what it counts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/presentation/SettingsManager.hpp"
#include "framework/presentation/ui/UIManager.hpp"
#include "game/flow/ScoreManager.hpp"
#include "render/SoftwareTarget.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

using Engine::UI::Rect;
using OrvaneCore::Managers::Singleton;
using RenderTest::SoftwareTarget;

namespace {

// Builds a complete game for a given screen size, draws it into memory and compares rectangles in
// screen pixels. A label's real extent comes from two drawings, one with its text and one without,
// while switches, icons and plates are taken from their layout rectangles. DrawnGame holds the
// game and does the measuring; Row and FindRow locate the widgets of a settings row by their
// words. The tests first put the game into a state, then check that something was drawn, and then
// compare boxes, because an empty box could pass a comparison without proving anything.
struct ScreenSize {
    int width, height;
};
// Phones from 16:9 to 20:9, and a 4:3 tablet (whose interface is centred between side bars).
const ScreenSize Screens[] = {{540, 960}, {720, 1280}, {1080, 2400}, {768, 1024}, {1440, 2560}};

std::string Name(const ScreenSize& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// The comparisons are strict, so rectangles that merely share an edge do not overlap: with a
// spanning 0 to 10 and b starting at 10, b.x < a.XMax() is false.
bool Overlap(const Rect& a, const Rect& b) { return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax(); }
// Edges count as inside, so a rectangle lies inside itself. A box of no size can pass too, which
// is why the tests assert a positive width before relying on this.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.XMax() <= outer.XMax() && inner.YMax() <= outer.YMax();
}
// The casts drop the fraction, so 10.9 prints as 10. A failure message can therefore show edges
// that seem to fit although the comparison, made on the floats, did not.
std::string Show(const Rect& r) {
    return "[" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) + "x" +
           std::to_string(int(r.height)) + "]";
}

// The shipped game on a software screen of one size.
class DrawnGame {
public:
    // Members are built in the order they are declared, so content, data folder and target already
    // exist when the body creates the runtime and loads the scene.
    explicit DrawnGame(const ScreenSize& size) : target(size.width, size.height) {
        rt = std::make_unique<Engine::Runtime>();
        rt->GetScene().LoadSceneNow("GameScene");
        TestSupport::StepFrames(*rt, 3);
    }
    // Ends the runtime while the content, the data folder and the target it ran with are still
    // alive.
    ~DrawnGame() { rt.reset(); }

    // Paths are given relative to Bootstrap: "UIManager/winPanel/Title" is looked up as
    // "Bootstrap/UIManager/winPanel/Title". A missing object throws instead of returning null, so
    // callers can use the reference unchecked and a renamed object fails the test with its path.
    Engine::GameObject& Object(const std::string& path) {
        Engine::GameObject* obj = rt->GetScene().FindGameObject("Bootstrap/" + path);
        if (!obj) throw std::runtime_error("no object " + path);
        return *obj;
    }
    // Where the label's text lands on screen, drawn as it stands now.
    Rect DrawnBox(Engine::GameObject& labelObject) {
        auto* label = labelObject.GetComponent<Engine::UI::Text>();
        if (!label) throw std::runtime_error("no label on " + labelObject.Name());
        // Both drawings are made without stepping a frame between them, so that the label's text
        // is what differs. A step here could move animations and widen the measured box.
        target.Draw(*rt);
        const auto with = target.Snapshot();
        const std::string text = label->text;
        label->text.clear();
        target.Draw(*rt);
        // The text goes back before the comparison, so the label can be measured again later. The
        // target still holds the drawing without it, since nothing is drawn after this.
        label->text = text;
        return target.ChangedSince(with);
    }
    Rect DrawnBox(const std::string& path) { return DrawnBox(Object(path)); }
    // The rectangle the layout assigns, found without drawing. It can be larger than what is
    // visible in it, so it serves for widgets and DrawnBox for words.
    static Rect ScreenRect(Engine::GameObject& obj) { return Engine::UI::RectTransform::ScreenRectOf(obj); }
    Rect ScreenRect(const std::string& path) { return ScreenRect(Object(path)); }
    Rect CanvasOnScreen(const std::string& path) {
        // Goes through the root canvas because the interface can be narrower than the screen, as
        // on the 4:3 tablet, and margins must count from the interface's own edges.
        return Engine::UI::Canvas::RootCanvasOf(Object(path))->ScreenRect();
    }

    // The order of these four matters: they are built from top to bottom and destroyed from bottom
    // to top, so the runtime must stay last.
    TestSupport::ShippedContent content;
    TestSupport::TempDataFolder data;
    SoftwareTarget target;
    std::unique_ptr<Engine::Runtime> rt;
};

TEST(InterfaceLayout, TheWinAndFailTitlesKeepAMarginToTheScreenSides) {
    struct Title {
        const char* path;
        const char* text;
        // A pointer to a member of the base class, so one loop can call either method on the
        // UIManager singleton.
        void (OrvaneCore::Managers::BaseUIManager::*show)();
    };
    const Title titles[] = {
        {"UIManager/winPanel/Title", "LEVEL COMPLETE", &OrvaneCore::Managers::BaseUIManager::ShowWinCase},
        {"UIManager/gameOverPanel/Title", "LEVEL FAILED", &OrvaneCore::Managers::BaseUIManager::ShowFailCase},
    };
    for (const ScreenSize& size : Screens) {
        for (const Title& title : titles) {
            SCOPED_TRACE(Name(size) + " " + title.text);
            // A new game for each title, so the win panel is not still open when the fail panel is
            // measured.
            DrawnGame game(size);
            (Singleton::Get<OrvaneCore::Managers::UIManager>().Get()->*title.show)();
            // Confirms the wording first; a shorter text would pass the margin check without
            // testing the title meant here.
            ASSERT_EQ(game.Object(title.path).GetComponent<Engine::UI::Text>()->text, title.text);
            const Rect drawn = game.DrawnBox(title.path);
            ASSERT_GT(drawn.width, 0.0f) << "nothing drawn";
            // A twentieth of the interface's width clear on each side, and the whole title on the screen.
            const Rect canvas = game.CanvasOnScreen(title.path);
            // For a canvas 540 wide starting at x 0 the margin is 27, so the title may span 27 to
            // 513.
            const float margin = canvas.width / 20.0f;
            const Rect allowed{canvas.x + margin, 0.0f, canvas.width - 2 * margin, static_cast<float>(size.height)};
            EXPECT_TRUE(Inside(drawn, allowed)) << "drawn " << Show(drawn) << ", allowed " << Show(allowed);
            // Fitting it did not shrink it to a footnote.
            EXPECT_GT(drawn.width, canvas.width * 0.6f) << Show(drawn);
        }
    }
}

// The renderer's own rule, on one label: a text too wide for its rectangle is drawn smaller, at about the
// largest size that fits; a text that fits keeps its authored size.
TEST(InterfaceLayout, ATextTooWideForItsRectangleIsDrawnAtTheLargestSizeThatFits) {
    struct Case {
        const char* text;
        int rectWidth;   // reference pixels
        bool fitsAsAuthored;
    };
    // The doubled backslash leaves \n in the JSON, whose parser turns it into a line break, so the
    // third case is a label of two lines with the longer one second.
    const Case cases[] = {
        {"LEVEL COMPLETE", 600, false},
        {"123456789.5", 300, false},
        {"SHORT\\nA MUCH LONGER SECOND LINE", 500, false},
        {"OK", 600, true},
    };
    for (const ScreenSize& size : {Screens[0], Screens[2]}) {
        SoftwareTarget target(size.width, size.height);
        for (const Case& c : cases) {
            SCOPED_TRACE(Name(size) + " " + c.text);
            TestSupport::TempContent content;
            // Both templates share font size, height and anchors and differ in width alone, so a
            // difference in the drawn size comes from the rectangle.
            auto label = [&](int width) {
                return R"({"name": "Ui", "components": [{"type": "Canvas"}], "children": [{"name": "Label", "components": [
                  {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [)" +
                       std::to_string(width) + R"(, 400]},
                  {"type": "Text", "text": ")" + std::string(c.text) + R"(", "fontSize": 110, "color": "#FFFFFF"}]}]})";
            };
            content.Write("templates/Narrow.json", label(c.rectWidth));
            // The wide twin gives the size the text has when nothing constrains it, the yardstick
            // for both outcomes below.
            content.Write("templates/Wide.json", label(4000));
            // Returns the drawn box and hands back the layout rectangle through the pointer. The
            // runtime lives for this one call, so the cleared text needs no restoring.
            auto drawnBox = [&](const char* name, Rect* rect) {
                Engine::Runtime rt;
                Engine::GameObject& ui = rt.GetScene().Instantiate(name);
                Engine::GameObject& obj = ui.transform().GetChild(0)->gameObject();
                *rect = Engine::UI::RectTransform::ScreenRectOf(obj);
                target.Draw(rt);
                const auto with = target.Snapshot();
                obj.GetComponent<Engine::UI::Text>()->text.clear();
                target.Draw(rt);
                return target.ChangedSince(with);
            };
            Rect narrowRect, wideRect;
            const Rect narrow = drawnBox("Narrow", &narrowRect);
            const Rect free = drawnBox("Wide", &wideRect);
            ASSERT_GT(narrow.width, 0.0f);
            EXPECT_GE(narrow.x, narrowRect.x) << Show(narrow) << " in " << Show(narrowRect);
            EXPECT_LE(narrow.XMax(), narrowRect.XMax()) << Show(narrow) << " in " << Show(narrowRect);
            if (c.fitsAsAuthored) {
                // Exact equality is meant: a text that fits must not be scaled even slightly.
                EXPECT_EQ(narrow.width, free.width);
                EXPECT_EQ(narrow.height, free.height);
            } else {
                EXPECT_LT(narrow.height, free.height);
                // Together with the edge checks above this brackets the size: in a rectangle 600
                // pixels wide on screen the text must be wider than 510 and no wider than 600.
                EXPECT_GT(narrow.width, narrowRect.width * 0.85f) << "smaller than it needs to be";
            }
        }
    }
}

// The settings window's rows, found by the word a player reads on them.
struct Row {
    // These point at objects of the running scene and own nothing, so a Row must not outlive its
    // game. FindRow returns one only with all three set.
    Engine::GameObject* caption = nullptr;
    Engine::GameObject* state = nullptr;    // the row's other label: OPEN or CLOSED
    Engine::GameObject* toggle = nullptr;   // the switch
};

// Visits an object before its children and the children in order, starting with the given object
// itself. FindRow relies on this order when it keeps the first match.
void Walk(Engine::GameObject& o, const std::function<void(Engine::GameObject&)>& visit) {
    visit(o);
    for (size_t i = 0; i < o.transform().ChildCount(); ++i) Walk(o.transform().GetChild(i)->gameObject(), visit);
}

// Works in two passes: the first finds the caption by its exact text anywhere in the window, the
// second searches the caption's parent, taken as the row, for the button and the other label. The
// layout must therefore keep all three under one parent.
Row FindRow(Engine::GameObject& window, const std::string& word) {
    Row row;
    Walk(window, [&](Engine::GameObject& o) {
        auto* text = o.GetComponent<Engine::UI::Text>();
        if (!row.caption && text && text->text == word) row.caption = &o;
    });
    if (!row.caption) throw std::runtime_error("no row reads " + word);
    Walk(row.caption->transform().Parent()->gameObject(), [&](Engine::GameObject& o) {
        if (o.GetComponent<Engine::UI::Button>()) row.toggle = &o;
        // The state label is recognised by not being the caption rather than by its word, so the
        // row is found whichever way the switch stands. With several candidates the last one
        // visited would win.
        if (&o != row.caption && o.GetComponent<Engine::UI::Text>()) row.state = &o;
    });
    if (!row.state || !row.toggle) throw std::runtime_error("the row " + word + " lacks a switch or a state label");
    return row;
}

TEST(InterfaceLayout, TheSettingsSwitchesNeverSitOnTheirStateWordsInEitherPosition) {
    for (const ScreenSize& size : Screens) {
        DrawnGame game(size);
        Singleton::Get<OrvaneCore::Managers::UIManager>()->OpenSettings();
        Engine::GameObject& window = game.Object("SettingsManager/panel/Window");
        const Rect windowRect = DrawnGame::ScreenRect(window);
        for (const char* word : {"SOUND", "MUSIC", "VIBRATION"}) {
            const Row row = FindRow(window, word);
            // The first pass measures the row as the window opened; the click at its end makes the
            // second pass measure what the press left behind.
            for (int press = 0; press < 2; ++press) {
                const std::string shown = row.state->GetComponent<Engine::UI::Text>()->text;
                SCOPED_TRACE(Name(size) + " " + word + " " + shown);
                const Rect state = game.DrawnBox(*row.state);
                const Rect caption = game.DrawnBox(*row.caption);
                // The switch has no text to take away, so its layout rectangle stands for it.
                const Rect toggle = DrawnGame::ScreenRect(*row.toggle);
                ASSERT_GT(state.width, 0.0f) << "the state is not drawn";
                EXPECT_FALSE(Overlap(state, toggle)) << "state " << Show(state) << ", switch " << Show(toggle);
                EXPECT_FALSE(Overlap(state, caption)) << "state " << Show(state) << ", caption " << Show(caption);
                EXPECT_TRUE(Inside(state, windowRect)) << "state " << Show(state) << ", window " << Show(windowRect);
                EXPECT_TRUE(Inside(caption, windowRect)) << "caption " << Show(caption) << ", window " << Show(windowRect);
                // Raises the click event directly, without touch input. No frame is stepped before
                // the next pass reads and draws the row.
                row.toggle->GetComponent<Engine::UI::Button>()->onClick.Raise();
            }
        }
    }
}

TEST(InterfaceLayout, TheNumberUnderTheLevelPlateSaysWhatItCounts) {
    for (const ScreenSize& size : Screens) {
        SCOPED_TRACE(Name(size));
        DrawnGame game(size);
        // A float holds this value exactly, as it ends in a half and needs 18 significant bits of
        // the 24 available, so the text below can be compared digit for digit.
        Singleton::Get<OrvaneGame::Managers::ScoreManager>()->IncreaseScore(123456.5f);   // a long amount
        const std::string plate = "UIManager/InGameUI/LevelScorePlate";
        ASSERT_EQ(game.Object(plate + "/levelScoreText").GetComponent<Engine::UI::Text>()->text, "123456.5");
        ASSERT_FALSE(game.Object(plate + "/Caption").GetComponent<Engine::UI::Text>()->text.empty());
        const Rect plateRect = game.ScreenRect(plate);
        const Rect number = game.DrawnBox(plate + "/levelScoreText");
        const Rect caption = game.DrawnBox(plate + "/Caption");
        const Rect coin = game.ScreenRect(plate + "/CoinIcon");
        // Without these two, a number or caption that was never drawn could pass the overlap
        // checks below.
        ASSERT_GT(number.width, 0.0f);
        ASSERT_GT(caption.width, 0.0f);
        EXPECT_TRUE(Inside(number, plateRect)) << "number " << Show(number) << ", plate " << Show(plateRect);
        EXPECT_TRUE(Inside(caption, plateRect)) << "caption " << Show(caption) << ", plate " << Show(plateRect);
        EXPECT_FALSE(Overlap(number, caption)) << "number " << Show(number) << ", caption " << Show(caption);
        EXPECT_FALSE(Overlap(number, coin)) << "number " << Show(number) << ", coin " << Show(coin);
        // Below the level plate, as the player expects to find it.
        EXPECT_GE(plateRect.y, game.ScreenRect("UIManager/InGameUI/LevelPlate").YMax());
    }
}

}  // namespace
