/*
 * Tests the parser that splits a label with colour tags into runs of text and colour, first
 * directly and then through a Text component. The parser is held to one rule for bad markup: a tag
 * that cannot be read or paired stays in the text as typed. A table fixes the exact runs for known
 * inputs, generated input checks deep nesting and random tag fragments, and the last test changes
 * the fields of a label and reads its runs again.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/Text.hpp"
#include "support/TestContent.hpp"

using namespace Engine;
using namespace Engine::UI;

namespace {

const Color kWhite{1, 1, 1, 1};
// The same value as #FFD000 in the tables: each pair of hex digits is divided by 255.
const Color kGold{1, 0xD0 / 255.0f, 0, 1};
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// The base is the label's own colour, used for text outside the tags. The runs are the full
// expected result in order, and none are expected for an empty text.
struct Case {
    const char* name;
    std::string text;
    Color base;
    std::vector<TextRun> runs;
};

// Used as the message when the number of runs is wrong, since the comparison run by run is not
// reached then.
std::string Show(const std::vector<TextRun>& runs) {
    std::string s;
    for (const TextRun& r : runs)
        s += "[" + r.text + " | " + std::to_string(r.color.r) + " " + std::to_string(r.color.g) + " " +
             std::to_string(r.color.b) + " " + std::to_string(r.color.a) + "] ";
    return s;
}

TEST(RichTextTest, ColourTagsBecomeRunsAndEverythingElseStaysVisibleText) {
    // A closing tag pairs with the nearest open one, so in "inner tag unclosed" the blue tag is
    // matched and the red one before it stays visible. Neighbouring runs of equal colour become
    // one and empty runs are dropped. Alpha is multiplied: 80 in hex is 128/255, and half of that
    // under a base alpha of 0.5 is 64/255.
    const Case cases[] = {
        {"plain", "Level 5", kWhite, {{"Level 5", kWhite}}},
        {"empty", "", kWhite, {}},
        {"one tag", "Level <color=#FFD000>5</color>", kWhite, {{"Level ", kWhite}, {"5", kGold}}},
        {"lower-case hex and tag name", "<COLOR=#ffd000>5</Color>!", kWhite, {{"5", kGold}, {"!", kWhite}}},
        {"nested", "a<color=#FF0000>b<color=#0000FF>c</color>d</color>e", kWhite,
         {{"a", kWhite}, {"b", kRed}, {"c", kBlue}, {"d", kRed}, {"e", kWhite}}},
        {"alpha from the tag", "<color=#FF000080>x</color>", kWhite, {{"x", {1, 0, 0, 128 / 255.0f}}}},
        {"alpha multiplies the label's own", "<color=#FF000080>x</color>y", {1, 1, 1, 0.5f},
         {{"x", {1, 0, 0, 64 / 255.0f}}, {"y", {1, 1, 1, 0.5f}}}},
        {"quoted value and a name", "<color=\"#0000FF\">q</color><color=red>r</color>", kWhite,
         {{"q", kBlue}, {"r", kRed}}},
        {"same colour merges", "<color=#FFFFFF>a</color>b", kWhite, {{"ab", kWhite}}},
        {"empty tag pair", "a<color=#FF0000></color>b", kWhite, {{"ab", kWhite}}},
        // Malformed input: shown as typed, never swallowed.
        {"unknown tag", "<b>bold</b>", kWhite, {{"<b>bold</b>", kWhite}}},
        {"unclosed tag", "<color=#FF0000>red forever", kWhite, {{"<color=#FF0000>red forever", kWhite}}},
        {"stray closing tag", "a</color>b", kWhite, {{"a</color>b", kWhite}}},
        {"bad hex", "<color=#GG0000>x</color>", kWhite, {{"<color=#GG0000>x</color>", kWhite}}},
        {"short hex", "<color=#F00>x</color>", kWhite, {{"<color=#F00>x</color>", kWhite}}},
        {"empty value", "<color=>x</color>", kWhite, {{"<color=>x</color>", kWhite}}},
        {"lone brackets", "1 < 2 > 0 <", kWhite, {{"1 < 2 > 0 <", kWhite}}},
        {"unterminated tag", "x <color=#FF0000", kWhite, {{"x <color=#FF0000", kWhite}}},
        {"bracket inside a tag", "<<color=#FF0000>x</color>", kWhite, {{"<", kWhite}, {"x", kRed}}},
        {"inner tag unclosed", "<color=#FF0000>a<color=#0000FF>b</color>", kWhite,
         {{"<color=#FF0000>a", kWhite}, {"b", kBlue}}},
        {"one close too many", "<color=#FF0000>a</color></color>", kWhite, {{"a", kRed}, {"</color>", kWhite}}},
        {"utf-8 text", "<color=#FF0000>\xC3\xA9t\xC3\xA9</color> \xE2\x82\xAC", kWhite,
         {{"\xC3\xA9t\xC3\xA9", kRed}, {" \xE2\x82\xAC", kWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto runs = ParseRichText(c.text, c.base);
        // Must stop the test here, because the loop below indexes both lists by the size of one.
        ASSERT_EQ(runs.size(), c.runs.size()) << Show(runs);
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            // Colours are compared with a small tolerance because the channels come from divisions
            // and products of floats.
            EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-4f);
            EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-4f);
            EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-4f);
            EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-4f);
        }
    }
}

// Covers size and disorder where the table covers meaning: 5000 nested tags around one letter must
// give a single run, with no empty runs from the levels between.
TEST(RichTextTest, DeepAndAdversarialInputParsesWithoutTrouble) {
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<color=#FF0000>";
    deep += "x";
    for (int i = 0; i < 5000; ++i) deep += "</color>";
    auto runs = ParseRichText(deep, kWhite);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "x");
    EXPECT_EQ(runs[0].color, kRed);

    // Random mixes of tag fragments: without a closing tag nothing can pair up, so every character shows.
    const char* fragments[] = {"<color=#FF0000>", "<", ">", "a", "<color=", "#", "b>", "</color>"};
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        const bool withClosing = round % 2 == 0;
        std::string text;
        // The closing tag is the last of the eight fragments, so drawing from the first seven
        // leaves it out in the odd rounds.
        for (int i = 0; i < 30; ++i) text += fragments[random() % (withClosing ? 8 : 7)];
        std::string shown = StripRichText(text);
        // With closing tags in the mix the exact result depends on the pairing, so only the bound
        // is checked: stripping may remove characters but not add any.
        EXPECT_LE(shown.size(), text.size());
        if (!withClosing) {
            EXPECT_EQ(shown, text);
        }
    }
    // The length is given because a string built from the literal alone would end at the zero
    // byte. It counts 1 + 1 + 15 + 1 + 8 = 26 characters, and the zero byte must survive as
    // ordinary text.
    std::string withNul("a\0<color=#FF0000>b</color>", 26);
    EXPECT_EQ(StripRichText(withNul), std::string("a\0b", 3));
}

TEST(RichTextTest, ALabelReparsesOnlyWhatChangedAndCanShowTagsLiterally) {
    TestSupport::TempContent content;
    content.Write("templates/Label.json", R"({"name": "Label", "components": [
        {"type": "Text", "text": "Money <color=#FFD000>120</color>", "color": "#FFFFFF80", "fontSize": 40,
         "alignment": "UpperRight"}]})");
    Runtime rt;
    Text* label = rt.GetScene().Instantiate("Label").GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->alignment, TextAlignment::UpperRight);
    EXPECT_EQ(label->PlainText(), "Money 120");
    ASSERT_EQ(label->Runs().size(), 2u);
    // The tag gives no alpha of its own, so the run takes that of the label: 80 in hex is 128/255,
    // about 0.502, hence the wider tolerance.
    EXPECT_NEAR(label->Runs()[1].color.a, 0.5f, 0.01f);

    // The fields are assigned directly, with no call to announce it, so PlainText() and Runs()
    // must notice by themselves that text, color or richText differs from what was last parsed.
    label->text = "Money <color=#FFD000>130</color>";
    EXPECT_EQ(label->PlainText(), "Money 130");
    label->color = kRed;
    EXPECT_EQ(label->Runs()[0].color, kRed);

    // With rich text off the tags are plain characters, so the whole string is one run.
    label->richText = false;
    EXPECT_EQ(label->PlainText(), "Money <color=#FFD000>130</color>");
    ASSERT_EQ(label->Runs().size(), 1u);
}

}  // namespace
