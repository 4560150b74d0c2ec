/*
 * Covers the debug helpers from text to screen: colour tags built into messages, log calls that
 * must do nothing while debugging is off, and labels for frame rate and memory. A message may
 * carry RGBA(...) marks, which are cut out and turned into colour tags around the text before
 * them. Label components keep a text of their own, but while the tool is off nothing reaches the
 * shared dictionary, so the layout is tested on a dictionary filled by hand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/services/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "framework/helpers/debug/DebugHelpers.hpp"
#include "framework/helpers/debug/DebugKeys.hpp"
#include "framework/helpers/debug/DebugTool.hpp"
#include "framework/helpers/debug/GUILabelExample.hpp"
#include "framework/helpers/debug/GUILabelFPS.hpp"
#include "framework/helpers/debug/GUILabelHelper.hpp"
#include "framework/helpers/debug/GUILabelMemory.hpp"
#include "framework/helpers/debug/GUIManager.hpp"
#include "support/TestContent.hpp"

using namespace Engine;
using namespace OrvaneCore::Utility::Tools::GUILabelTool;

namespace {

const std::string kRed = "<color=#FF0000FF>";
const std::string kGreen = "<color=#00FF00FF>";
const std::string kBlue = "<color=#0000FFFF>";
const std::string kEnd = "</color>";
const std::string kTag = "<color=#FFF247FF> <<ORVANE>> </color>";

TEST(DebugHelpersTest, ColoursAreEightUpperCaseHexDigits) {
    EXPECT_EQ(DebugHelpers::GetColor(DebugKeys::TitleColor), "FFF247FF");
    // Channels are scaled to 255 and rounded: 0.5 gives 127.5 and so 80, 0.25 gives 63.75 and so
    // 40.
    EXPECT_EQ(DebugHelpers::GetColor(Color(0.5f, 0.25f, 0.0f, 1.0f)), "804000FF");
    // Out-of-range channels are clamped, and NaN counts as 0.
    EXPECT_EQ(DebugHelpers::GetColor(Color(2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f)), "FF000000");
    EXPECT_EQ(DebugHelpers::GetPureMessage("hi", Color::Red()), kRed + "hi" + kEnd);
    EXPECT_EQ(DebugHelpers::GetPureMessage(12, Color::Red()), kRed + "12" + kEnd);
}

TEST(DebugHelpersTest, GetColoredMessageColoursTheTextInFrontOfEachMark) {
    struct Case {
        const char* message;
        std::string expected;
    };
    // The expected results follow from two lists: the pieces of text left after cutting out the
    // RGBA marks, without the empty ones, and the colours found. They are paired in order, and
    // spare pieces take the last colour. So RGBA(1,0,0,1)RGBA(0,1,0,1)tail leaves the single piece
    // "tail", which gets the first colour, red. In A RGB(1,0,0,1) B RGBA(0,1,0,1) C the RGB text
    // stays but still supplies red for the first piece, which moves green on to C.
    const std::vector<Case> cases = {
        {"Hit RGBA(1,0,0,1) miss RGBA(0,1,0,1)", kRed + "Hit " + kEnd + kGreen + " miss " + kEnd},
        {"text", "text"},
        // Text after the last mark keeps the last colour.
        {"a RGBA(1,0,0,1) b RGBA(0,0,1,1) c", kRed + "a " + kEnd + kBlue + " b " + kEnd + kBlue + " c" + kEnd},
        {"a RGBA(1,0,0,1)", kRed + "a " + kEnd},
        {"RGBA(1,0,0,1)", ""},
        {"RGBA(1,0,0,1)RGBA(0,1,0,1)tail", kRed + "tail" + kEnd},
        // Blanks after "(" and after commas, decimals, and a trailing point are all part of a mark.
        {"x RGBA( 0.5, 1,0.25,  1.)", "<color=#80FF40FF>x " + kEnd},
        {"x RGBA(1.0,0.,0,10)", "<color=#FF0000FF>x " + kEnd},
        // Recognised as a colour (any case, or without the A) but not cut out: the text stays as written.
        {"Hit RGB(1,0,0,1) miss", kRed + "Hit RGB(1,0,0,1) miss" + kEnd},
        {"Hit rgba(1,0,0,1) miss", kRed + "Hit rgba(1,0,0,1) miss" + kEnd},
        {"A RGB(1,0,0,1) B RGBA(0,1,0,1) C", kRed + "A RGB(1,0,0,1) B " + kEnd + kGreen + " C" + kEnd},
        // Not marks at all: numbers must start with 0 or 1, no blank before a comma or ")", four numbers.
        {"RGBA(2,0,0,1) x", "RGBA(2,0,0,1) x"},
        {"RGBA(1,0,0,1 ) x", "RGBA(1,0,0,1 ) x"},
        {"RGBA(1,0,0) x", "RGBA(1,0,0) x"},
        {"RGBA(0..5,0,0,1)", "RGBA(0..5,0,0,1)"},
        // A broken "RGBA(" in front of a real mark stays text.
        {"RGBA(RGBA(1,0,0,1)!", kRed + "RGBA(" + kEnd + kRed + "!" + kEnd},
    };
    for (const Case& c : cases) EXPECT_EQ(DebugHelpers::GetColoredMessage(c.message), c.expected) << c.message;
}

TEST(DebugHelpersTest, GetMessagePrefixesTheTag) {
    EXPECT_EQ(DebugHelpers::GetMessage("text"), kTag + " text");
    EXPECT_EQ(DebugHelpers::GetMessage("Hit RGBA(1,0,0,1)"), kTag + " " + kRed + "Hit " + kEnd);
    // With a colour passed in, the colour tag follows the title at once, without the blank of the
    // other forms.
    EXPECT_EQ(DebugHelpers::GetMessage(std::string("text"), Color::Green()), kTag + kGreen + "text" + kEnd);
    EXPECT_EQ(DebugHelpers::GetMessage(1.5f), kTag + " 1.5");
    EXPECT_EQ(DebugHelpers::GetMessage(true), kTag + " True");
}

TEST(DebugToolTest, EveryFormIsSilentWhileDebugIsOff) {
    LogCapture log;
    Runtime rt;
    GameObject& ctx = rt.GetScene().CreateGameObject("Ctx");
    const Color c = Color::Blue();
    using T = DebugTool::LogType;
    DebugTool::Debug("a", true);
    DebugTool::Debug(1);
    DebugTool::Debug("a", &ctx, true);
    DebugTool::Debug("a", &ctx);
    DebugTool::Debug("a", T::Error);
    DebugTool::Debug(2.5, &ctx, T::Warning);
    DebugTool::Debug("a", &ctx, T::Error, true);
    DebugTool::Debug("a", T::Error, true);
    DebugTool::Debug("a", c, true);
    DebugTool::Debug(std::string("a"), c, T::Error);
    DebugTool::Debug("a", c, &ctx);
    DebugTool::Debug("a", c, T::Warning, true);
    // Makes sure the empty log comes from the switch being off.
    EXPECT_FALSE(DebugTool::CheckEnableDebug());
    EXPECT_TRUE(log.Entries().empty());
}

TEST(SizeSuffixTest, PicksTheUnitThatKeepsTheShownValueBelow1000) {
    struct Case {
        int64_t value;
        int decimals;
        const char* expected;
    };
    // Units step by 1024, but the choice looks at the rounded number: 1000 / 1024 = 0.977 is shown
    // as 1.0 KB, and 1023948 / 1024 = 999.949 still rounds to 999.9. The smallest int64_t has no
    // positive counterpart in its type, so its sign cannot simply be flipped. The LL on 5 keeps
    // that product from overflowing int.
    const std::vector<Case> cases = {
        {0, 1, "0.0 bytes"},
        {999, 1, "999.0 bytes"},
        {1000, 1, "1.0 KB"},  // 1000 / 1024 shown with one decimal
        {1023, 1, "1.0 KB"},
        {1536, 1, "1.5 KB"},
        {-1536, 1, "-1.5 KB"},
        {-1536, 2, "-1.50 KB"},  // the sign does not cost the decimals
        {1048535, 1, "1.0 MB"},  // 1023.96 KB would show as 1024.0
        {1023948, 1, "999.9 KB"},
        {1280, 1, "1.2 KB"},  // 1.25 exactly: half to even
        {999, 0, "999 bytes"},
        {5LL * 1024 * 1024 * 1024, 1, "5.0 GB"},
        {std::numeric_limits<int64_t>::max(), 1, "8.0 EB"},
        {std::numeric_limits<int64_t>::min(), 1, "-8.0 EB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GUILabelMemory::SizeSuffix(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
}

TEST(GUILabelTest, LabelsAreLaidOutOneLinePerEntryInOrder) {
    GuiDictionary dict;
    dict.Set("FPS", "60.00");
    dict.Set("Total Reserved Memory", "12.5 MB");
    dict.Set("FPS", "59.90");  // replaced in place
    std::vector<GUIManager::Label> labels;
    GUIManager::ComposeLabels(dict, "FFFFFFFF", 25.0f, 20, labels);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "<color=#FFFFFFFF>FPS: 59.90</color>");
    EXPECT_EQ(labels[1].text, "<color=#FFFFFFFF>Total Reserved Memory: 12.5 MB</color>");
    EXPECT_EQ(labels[0].y, 0.0f);
    EXPECT_EQ(labels[1].y, 25.0f);
    EXPECT_EQ(labels[1].x, 10.0f);
    EXPECT_EQ(labels[1].width, 2500.0f);
    EXPECT_EQ(labels[1].height, 20.0f);
    EXPECT_EQ(labels[1].fontSize, 20);
    dict.Remove("FPS");
    // The same vector is passed again: old labels are replaced, not added to, and the remaining
    // entry moves up to y = 0.
    GUIManager::ComposeLabels(dict, "00FF00FF", 25.0f, 20, labels);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "<color=#00FF00FF>Total Reserved Memory: 12.5 MB</color>");
    EXPECT_EQ(labels[0].y, 0.0f);
}

TEST(GUILabelTest, WhileTheToolIsOffTheManagerRemovesItselfAndNothingIsStored) {
    Runtime rt;
    GameObject& overlay = rt.GetScene().CreateGameObject("Overlay");
    overlay.AddComponent<GUIManager>();
    // Adding the component is enough: the object is gone before any frame has run.
    EXPECT_FALSE(overlay.IsAlive());
    EXPECT_EQ(GUIManager::Instance(), nullptr);

    auto& example = rt.GetScene().CreateGameObject("Example").AddComponent<GUILabelExample>();
    EXPECT_EQ(example.Text(), "Hello");
    example.UpdateGui("World");
    EXPECT_EQ(example.Text(), "World");
    GUILabelHelper::UpdateGUI(3, "Other");
    EXPECT_EQ(GUILabelHelper::GuiDict().Count(), 0u);
    example.RemoveGui();
    EXPECT_EQ(example.Text(), "");
}

TEST(GUILabelTest, FpsIsTheSmoothedRealFrameRate) {
    Runtime rt;
    auto& fps = rt.GetScene().CreateGameObject("Fps").AddComponent<GUILabelFPS>();
    rt.Step(1.0f / 60);
    // 0.1 / 60 s inverts to 600. If each frame leaves nine tenths of the gap, about 2e-14 of it
    // remains after the 300 frames below, and the text has settled.
    EXPECT_EQ(fps.Text(), "600.00");  // the smoothing starts from 0: one tenth of a frame time
    TestSupport::StepFrames(rt, 300);
    EXPECT_EQ(fps.Text(), "60.00");
    Time::SetTimeScale(0.0f);  // paused: the frame rate stays what it is
    TestSupport::StepFrames(rt, 50);
    EXPECT_EQ(fps.Text(), "60.00");
    // The scale is global, so it has to go back to 1 for tests that run later.
    Time::SetTimeScale(1.0f);
}

// Takes the second number of /proc/self/statm, which Linux gives in pages, and scales it to bytes;
// the first is the total size and goes unused. If the file cannot be opened the result is 0.
int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

TEST(GUILabelTest, MemoryShowsTheProcessResidentSizeAndSkipsCountersWithoutAReading) {
    Runtime rt;
    auto& memory = rt.GetScene().CreateGameObject("Memory").AddComponent<GUILabelMemory>();
    rt.Step(1.0f / 60);
    const auto& total = memory.Recorder(GUILabelMemory::TotalReservedMemory);
    ASSERT_TRUE(total.Valid());
    const int64_t reference = ResidentBytes();
    // The two readings are taken at different moments, so only a factor of two is asked for.
    EXPECT_GT(total.LastValue(), reference / 2);
    EXPECT_LT(total.LastValue(), reference * 2);
    EXPECT_EQ(memory.Text(GUILabelMemory::TotalReservedMemory), GUILabelMemory::SizeSuffix(total.LastValue(), 1));
    EXPECT_FALSE(memory.Recorder(GUILabelMemory::TextureMemory).Valid());
    EXPECT_EQ(memory.Text(GUILabelMemory::TextureMemory), "");
    EXPECT_EQ(memory.Text(GUILabelMemory::MeshMemory), "");

    // Switching the component off gives up its recorder and switching it on makes it valid again,
    // both without a frame in between.
    memory.SetEnabled(false);
    EXPECT_FALSE(memory.Recorder(GUILabelMemory::TotalReservedMemory).Valid());
    memory.SetEnabled(true);
    EXPECT_TRUE(memory.Recorder(GUILabelMemory::TotalReservedMemory).Valid());
}

}  // namespace
