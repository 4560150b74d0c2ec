/*
 * Writes small JSON templates, assets, scenes and project files, loads them through Content and
 * Scene, and checks either the values that arrive or the text of the ContentError. JSON keys reach
 * the test components through their static Fields functions, references are then tied to objects,
 * assets or templates, and OnValidate can still refuse the result. Content keeps parsed files and
 * loaded assets between calls, so the order of writing, forgetting and loading decides what a test
 * sees. Text written through the fixture is seen by the next load; text streamed straight to disk
 * stays unseen until the cached file is let go.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/Content.hpp"
#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Runtime.hpp"
#include "support/TestContent.hpp"

using namespace Engine;

namespace {

// Stands for enum-valued fields. The anonymous namespace closes right after it because the name
// table below is declared at global scope.
enum class Mood { Calm, Angry };
}
// These strings are what the JSON may say: "Angry" loads as Mood::Angry, while "Sad", which has no
// entry, is reported as an unknown value. A new enumerator needs its entry here before content can
// use it.
ORVANE_ENUM_NAMES(Mood, {Mood::Calm, "Calm"}, {Mood::Angry, "Angry"})

namespace {

// An asset with a plain value and a heap-held list. The list matters for the copy test, where a
// shallow copy would let one palette's push_back show up in another.
class Palette : public Asset {
public:
    // The strings are the JSON keys and the member pointers say where each value goes. A key that
    // is not listed is an error, not ignored.
    static void Fields(FieldVisitor& v) {
        v.Field("tint", &Palette::tint);
        v.Field("weights", &Palette::weights);
    }
    Color tint;
    std::vector<float> weights;
};
ORVANE_REGISTER_ASSET(Palette)

class Walker : public Component {
public:
    // Between them these fields cover a float, an int, an enum, a vector, object and component
    // references, an asset, a template and a 64-bit integer. The error cases below quote these key
    // names, so renaming one here breaks their expected texts.
    static void Fields(FieldVisitor& v) {
        v.Field("speed", &Walker::speed);
        v.Field("lives", &Walker::lives);
        v.Field("mood", &Walker::mood);
        v.Field("offset", &Walker::offset);
        v.Field("target", &Walker::target);
        v.Field("partner", &Walker::partner);
        v.Field("palette", &Walker::palette);
        v.Field("spawn", &Walker::spawn);
        v.Field("stamp", &Walker::stamp);
    }
    // Checks the values after they are read. The error is placed at the component, not the field:
    // speed -1 gives "/components/0: speed must not be negative". Zero is accepted.
    void OnValidate(LoadContext& ctx) {
        if (speed < 0) ctx.Error("speed must not be negative");
    }
    // The default differs from the 2 and 9 that the nested-instance test expects, so a value that
    // never arrived would show there.
    float speed = 1;
    int lives = 3;
    Mood mood = Mood::Calm;
    Vector3 offset{0};
    // Authored as a path of child names, such as "Lead/Buddy", and resolved to the object itself.
    // A path that leads nowhere is a load error, not a null reference.
    Ref<GameObject> target;
    // Needs a component name beside the path, since the reference is to the Walker on the object
    // found there.
    Ref<Walker> partner;
    // Shares the cached asset: two users of "Warm" hold the same Palette, so changing it through
    // one changes it for both. CopyAsset gives a private one.
    std::shared_ptr<Palette> palette;
    // Holds the template's name and builds nothing by itself. Naming a template that does not
    // exist already fails when this component is loaded.
    TemplateRef<Walker> spawn;
    // Signed 64 bits, so 18446744073709551615 (2^64 - 1) does not fit and must be refused; a plain
    // conversion would wrap it to -1.
    int64_t stamp = 0;
};
ORVANE_REGISTER_COMPONENT(Walker)

// Names big templates of which a run builds one at a time: their roots are checked when each is built.
class Roster : public Component {
public:
    static void Fields(FieldVisitor& v) { v.Field("members", &Roster::members); }
    // A build from one of these entries must be able to say where the entry was listed, for
    // example "templates/Roster.json: /components/0/members/1".
    std::vector<TemplateRef<Walker, RootCheck::WhenBuilt>> members;
};
ORVANE_REGISTER_COMPONENT(Roster)

class ContentTest : public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture. The numbers are relied on below: the Walker root
    // has speed 2, its child Buddy has speed 5, and the root's partner points to Buddy within the
    // same template.
    void SetUp() override {
        content.Write("assets/Warm.json", R"({"type": "Palette", "tint": "#FF8000", "weights": [1, 2.5]})");
        content.Write("templates/Walker.json", R"({"name": "Walker", "components": [{"type": "Walker", "speed": 2,
            "partner": {"path": "Buddy", "component": "Walker"}}],
            "children": [{"name": "Buddy", "components": [{"type": "Walker", "speed": 5}]}]})");
    }
    // Builds the template in a Runtime of its own and returns the error's text, or an empty string
    // when the build succeeds, so a search for an expected message then fails. Only ContentError
    // is caught: an exception of another type leaves the helper and fails the test.
    std::string ErrorOf(const std::string& templateName) {
        try {
            Runtime rt;
            rt.GetScene().Instantiate(templateName);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
    // Belongs to the fixture, so it outlives every Runtime that a test body creates.
    TestSupport::TempContent content;
};

// Squad nests the Walker template as its child Lead, which brings in Buddy. Buddy's speed is
// authored as 5 inside Walker and becomes 9 through Squad's override, whose path starts at the
// nested instance, not at Squad.
TEST_F(ContentTest, FieldsReferencesAssetsAndNestedInstancesWithOverridesLoad) {
    content.Write("templates/Squad.json", R"({"name": "Squad", "components": [{"type": "Walker", "mood": "Angry",
        "offset": [1, 2, 3], "target": {"path": "Lead/Buddy"}, "palette": {"asset": "Warm"}, "spawn": {"template": "Walker"}}],
        "children": [{"template": "Walker", "name": "Lead", "transform": {"position": [0, 0, 4]},
                      "overrides": [{"path": "Buddy", "component": "Walker", "fields": {"speed": 9}}]}]})");
    Runtime rt;
    GameObject& squad = rt.GetScene().Instantiate("Squad");
    auto* w = squad.GetComponent<Walker>();
    EXPECT_EQ(w->mood, Mood::Angry);
    EXPECT_EQ(w->offset, Vector3(1, 2, 3));
    // The path "Lead/Buddy" crosses into the nested template, so it can resolve only once the
    // nested children are in place.
    ASSERT_TRUE(w->target);
    EXPECT_EQ(w->target->Name(), "Buddy");
    ASSERT_TRUE(w->palette);
    // In "#FF8000" the green byte is 0x80, which is 128, giving 128 / 255, about 0.502.
    EXPECT_NEAR(w->palette->tint.g, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(w->palette->weights, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(w->spawn.name, "Walker");
    EXPECT_EQ(Content::LoadAsset<Palette>("Warm").get(), w->palette.get());  // loaded once, shared

    // The instance's own "name" replaces the name "Walker" that the nested template gives its
    // root; otherwise this finds nothing.
    Transform* lead = squad.transform().Find("Lead");
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->LocalPosition(), Vector3(0, 0, 4));
    auto* leadWalker = lead->gameObject().GetComponent<Walker>();
    EXPECT_EQ(leadWalker->speed, 2);                       // its own template's value
    ASSERT_TRUE(leadWalker->partner);                      // resolved inside the nested template
    EXPECT_EQ(leadWalker->partner->speed, 9);              // overridden from outside
}

// Compares the copies while all are equal, then changes one and looks at the others.
TEST_F(ContentTest, CopiesOfAnAssetShareNothingMutableWithTheAuthoredOneOrEachOther) {
    content.Write("assets/Holder.json", R"({"type": "Palette", "tint": "#102030", "weights": [1, 2]})");
    auto authored = Content::LoadAsset<Palette>("Holder");
    auto first = Content::CopyAsset<Palette>("Holder");
    auto second = Content::CopyAsset<Palette>("Holder");
    // All three pointers are held at once, so different addresses mean different objects.
    ASSERT_NE(first.get(), authored.get());
    ASSERT_NE(first.get(), second.get());
    EXPECT_EQ(first->Name(), "Holder");
    EXPECT_EQ(first->weights, authored->weights);
    EXPECT_EQ(first->tint, authored->tint);

    // If the list were shared, the others would now read 1, 2, 9.
    first->weights.push_back(9);
    first->tint = Color(1, 1, 1, 1);
    EXPECT_EQ(authored->weights, (std::vector<float>{1, 2}));
    EXPECT_EQ(second->weights, (std::vector<float>{1, 2}));
    EXPECT_NE(authored->tint, first->tint);
    // The authored asset stays the cached one; a copy taken later starts from the file again.
    EXPECT_EQ(Content::LoadAsset<Palette>("Holder").get(), authored.get());
    // The source is the file's values, not the changed first copy.
    EXPECT_EQ(Content::CopyAsset<Palette>("Holder")->weights, (std::vector<float>{1, 2}));

    // Copying reports a missing or malformed file just as loading does, instead of returning null
    // or a half-filled asset.
    EXPECT_THROW(Content::CopyAsset<Palette>("Missing"), ContentError);
    content.Write("assets/Broken.json", R"({"type": "Palette", "weights": "no"})");
    EXPECT_THROW(Content::CopyAsset<Palette>("Broken"), ContentError);
}

// Two assets and one template are cached, all three files change on disk, and only Holder and the
// template are forgotten.
TEST_F(ContentTest, ForgettingOneFileRereadsItAndKeepsTheRestCached) {
    content.Write("assets/Holder.json", R"({"type": "Palette", "weights": [1]})");
    auto warm = Content::LoadAsset<Palette>("Warm");
    auto holder = Content::LoadAsset<Palette>("Holder");
    {
        // Built once so that the template's old text is cached before the file changes; without
        // this the last check would prove nothing.
        Runtime rt;
        EXPECT_EQ(rt.GetScene().Instantiate("Walker").GetComponent<Walker>()->speed, 2);
    }
    // Rewritten behind the cache's back: only what is forgotten is read again.
    const auto rewrite = [&](const std::string& relative, const std::string& text) {
        // Bypasses the fixture's Write, whose changes the next load sees. The temporary stream
        // closes at the end of the statement, so the whole text is on disk before anything reads
        // it again.
        std::ofstream(content.Dir() / relative, std::ios::binary | std::ios::trunc) << text;
    };
    rewrite("assets/Holder.json", R"({"type": "Palette", "weights": [7]})");
    rewrite("assets/Warm.json", R"({"type": "Palette", "weights": [8]})");
    rewrite("templates/Walker.json", R"({"name": "Walker", "components": [{"type": "Walker", "speed": 4}]})");
    // The disk says 7 by now, so 1 can only come from the cache.
    EXPECT_EQ(Content::LoadAsset<Palette>("Holder")->weights, (std::vector<float>{1}));

    // Takes the path relative to the content root, with folder and extension, not the bare name
    // that LoadAsset and Instantiate take.
    Content::Forget("assets/Holder.json");
    Content::Forget("templates/Walker.json");
    auto reread = Content::LoadAsset<Palette>("Holder");
    // The old pointer is still held, so its address cannot have been reused and a different
    // address proves a new object.
    EXPECT_NE(reread.get(), holder.get());
    EXPECT_EQ(reread->weights, (std::vector<float>{7}));
    EXPECT_EQ(holder->weights, (std::vector<float>{1}));   // what was made from the old text keeps it
    // Warm's file now says 8, but it was not forgotten and the same object comes back.
    EXPECT_EQ(Content::LoadAsset<Palette>("Warm").get(), warm.get());
    Runtime rt;
    EXPECT_EQ(rt.GetScene().Instantiate("Walker").GetComponent<Walker>()->speed, 4);
}

// Rounds of use, as levels load one after another: a parsed file that no read asked for during the round
// just ended is read anew from then on; one that a read asked for stays cached, and so do loaded assets.
TEST_F(ContentTest, AFileNoReadAskedForInTheRoundJustEndedIsReadAnewAndOneInUseStaysCached) {
    content.Write("templates/Idle.json", R"({"name": "Idle", "components": [{"type": "Walker", "speed": 1}]})");
    // Each call builds the template in a new Runtime and so counts as a read of its file in the
    // current round. The speed is returned by value, before that Runtime is destroyed.
    const auto speedOf = [](const char* name) {
        Runtime rt;
        return rt.GetScene().Instantiate(name).GetComponent<Walker>()->speed;
    };
    // Not loaded again until after two rounds have ended, to show that loaded assets outlast
    // rounds in which nobody asks for them.
    auto warm = Content::LoadAsset<Palette>("Warm");
    EXPECT_EQ(speedOf("Walker"), 2);
    EXPECT_EQ(speedOf("Idle"), 1);
    Content::ForgetIdleFiles();   // both were read in this round: both stay
    const auto rewrite = [&](const std::string& relative, const std::string& text) {
        std::ofstream(content.Dir() / relative, std::ios::binary | std::ios::trunc) << text;
    };
    // Both files change only after the first round has ended, so the cache still holds speeds 2
    // and 1.
    rewrite("templates/Walker.json", R"({"name": "Walker", "components": [{"type": "Walker", "speed": 4}]})");
    rewrite("templates/Idle.json", R"({"name": "Idle", "components": [{"type": "Walker", "speed": 3}]})");
    EXPECT_EQ(speedOf("Walker"), 2);   // cached, and asked for in this round
    // Ends a round in which Walker was asked for and Idle was not: Idle's parsed file goes and
    // Walker's stays.
    Content::ForgetIdleFiles();
    // Still the old 2 although the disk says 4, because being asked for in the round before kept
    // it.
    EXPECT_EQ(speedOf("Walker"), 2);
    EXPECT_EQ(speedOf("Idle"), 3);     // nothing asked for it in the round before: read anew
    EXPECT_EQ(Content::LoadAsset<Palette>("Warm").get(), warm.get());
    // This first call ends the round that read both templates, so it keeps them. It takes the
    // second, ending an empty round, to let them go and bring Walker's 4 in from disk.
    Content::ForgetIdleFiles();
    Content::ForgetIdleFiles();        // a round in which nothing was read lets go of everything
    EXPECT_EQ(speedOf("Walker"), 4);
}

// Each body becomes templates/Bad.json and is built as a root. The case that nests "Bad" inside
// itself must stop at a depth limit rather than recurse without end.
TEST_F(ContentTest, TyposAndBrokenReferencesNameTheFileAndJsonPath) {
    struct Case {
        const char* body;
        // A piece of the message, not all of it. Two range checks appear here: 1e400 fits no
        // double, so it is caught while the text is read and reported with its line, whereas 1e39
        // is a fine double but above a float's limit of about 3.4e38, so the field refuses it.
        const char* expected;
    } cases[] = {
        {R"({"components": [{"type": "Walker", "sped": 2}]})", "templates/Bad.json: /components/0/sped: unknown field 'sped' of Walker"},
        {R"({"components": [{"type": "Walker", "lives": "three"}]})", "templates/Bad.json: /components/0/lives: expected a number, got a string"},
        {R"({"components": [{"type": "Walker", "lives": 2.5}]})", "/components/0/lives: expected a whole number"},
        {R"({"components": [{"type": "Walker", "mood": "Sad"}]})", "/components/0/mood: unknown value 'Sad'"},
        {R"({"components": [{"type": "Walkr"}]})", "templates/Bad.json: /components/0/type: unknown component type 'Walkr'"},
        {R"({"components": [{"type": "Walker", "target": {"path": "Nobody"}}]})", "/components/0/target: broken reference: no object at path 'Nobody'"},
        {R"({"components": [{"type": "Walker", "palette": {"asset": "Missing"}}]})", "/components/0/palette: broken reference: asset 'Missing'"},
        {R"({"components": [{"type": "Walker", "spawn": {"template": "Nope"}}]})", "/components/0/spawn: broken reference: template 'Nope'"},
        {R"({"components": [{"type": "Walker", "speed": -1}]})", "templates/Bad.json: /components/0: speed must not be negative"},
        {R"({"children": [{"template": "Walker", "overrides": [{"path": "Buddy", "component": "Walker", "fields": {"speeed": 1}}]}]})",
         "templates/Bad.json: /children/0/overrides/0/fields/speeed: unknown field"},
        // An override's path of the wrong kind is an error, not an exception out of the loader.
        {R"({"children": [{"template": "Walker", "overrides": [{"path": {"sortingOrder": 0}, "active": false}]}]})",
         "templates/Bad.json: /children/0/overrides/0/path: expected a child path (a string), got an object"},
        {R"({"children": [{"template": "Walker", "overrides": [{"path": 3, "component": "Walker", "fields": {}}]}]})",
         "/children/0/overrides/0/path: expected a child path (a string), got a number"},
        {R"({"children": [{"template": "Bad"}]})", "nest too deep"},
        {R"({"name": "X", "colour": 1})", "templates/Bad.json: /colour: unknown key 'colour' of an object"},
        {R"({"components": [)", "templates/Bad.json: invalid JSON"},
        // Numbers beyond what the value can hold are errors, not infinity or a wrapped integer.
        {R"({"components": [{"type": "Walker", "speed": 1e400}]})",
         "templates/Bad.json: /components/0/speed: the number 1e400 is beyond the range of numbers (line 1)"},
        {R"({"children": [{}, {"components": [{"type": "Walker"},
            {"type": "Walker", "offset": [0, 0, -1e999]}]}]})",
         "templates/Bad.json: /children/1/components/1/offset/2: the number -1e999 is beyond the range of numbers (line 2)"},
        {R"({"components": [{"type": "Walker", "speed": 1e39}]})", "templates/Bad.json: /components/0/speed: the number 1e+39 is beyond the range of a float"},
        {R"({"components": [{"type": "Walker", "offset": [0, -3.5e38, 0]}]})", "/components/0/offset/1: the number -3.5e+38 is beyond the range of a float"},
        {R"({"components": [{"type": "Walker", "stamp": 18446744073709551615}]})", "/components/0/stamp: expected a whole number"},
        {R"({"children": [{"template": "../../etc/passwd"}]})", "is not a plain content name"},
        {R"({"children": [{"template": "levels/../../../etc/passwd"}]})", "is not a plain content name"},
        {R"({"children": [{"template": "levels/./Walker"}]})", "is not a plain content name"},
        {R"({"children": [{"template": "levels/.."}]})", "is not a plain content name"},
    };
    for (const auto& c : cases) {
        // Replaces the previous body under the same name, so each pass depends on Write making the
        // next load read the new text.
        content.Write("templates/Bad.json", c.body);
        std::string error = ErrorOf("Bad");
        EXPECT_NE(error.find(c.expected), std::string::npos) << "for " << c.body << "\ngot: " << error;
    }
    // With no text to point into, the message has only the file's path and no JSON path.
    EXPECT_NE(ErrorOf("NoSuchTemplate").find("templates/NoSuchTemplate.json: file not found"), std::string::npos);
}

// The list loads without reading its members' files; what is wrong inside one is found when that one is
// built, names the list entry as well as the member's own file, and creates nothing. ValidateAll finds it
// before any run. A member whose file is missing is refused with the list itself.
TEST_F(ContentTest, TemplatesCheckedWhenBuiltAreReadThenAndTheirFaultsNameTheListEntry) {
    const struct {
        const char* body;
        // The second text spells the C++ type with its namespace, not the registered name
        // "Walker", so moving the class out of the anonymous namespace changes it.
        const char* error;   // at the build, and from ValidateAll
    } cases[] = {
        {R"({"components": [)", "templates/Member.json: invalid JSON"},
        {R"({"name": "Bare"})", "templates/Roster.json: /components/0/members/1: template 'Member' has no (anonymous namespace)::Walker on its root object"},
        {R"({"components": [{"type": "Walker", "speed": -1}]})", "templates/Member.json: /components/0: speed must not be negative"},
    };
    // Entry 0 is a good template and entry 1 is the one each case breaks, so the expected index in
    // the messages is 1.
    content.Write("templates/Roster.json",
                  R"({"components": [{"type": "Roster", "members": [{"template": "Walker"}, {"template": "Member"}]}]})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        content.Write("templates/Member.json", c.body);
        Runtime rt;
        // Succeeds even when Member.json is not valid JSON, since loading the list does not parse
        // its members.
        auto* roster = rt.GetScene().Instantiate("Roster").GetComponent<Roster>();
        ASSERT_EQ(roster->members.size(), 2u);
        // A broken neighbour must not stop a good entry from being built. The call returns the
        // Walker on the new root, hence the direct use of speed.
        EXPECT_EQ(rt.GetScene().Instantiate(roster->members[0], Vector3(0, 0, 7), Quaternion(1, 0, 0, 0)).speed, 2);
        // Counted after the good entry is built, so the later comparison covers the failed build
        // alone.
        const size_t roots = rt.GetScene().Roots().size();
        // Stays empty if nothing is thrown, and then both searches below fail.
        std::string error;
        try {
            rt.GetScene().Instantiate(roster->members[1], Vector3(0.0f), Quaternion(1, 0, 0, 0));
        } catch (const ContentError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find("templates/Roster.json: /components/0/members/1: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(rt.GetScene().Roots().size(), roots);
        // Joined into one string so that a search covers every reported error, whatever its
        // position.
        const std::string all = ::testing::PrintToString(Content::ValidateAll());
        EXPECT_NE(all.find(c.error), std::string::npos) << all;
    }
    // A missing file differs from a faulty one: it is refused when Roster itself is loaded, before
    // anyone asks to build the entry.
    content.Write("templates/Roster.json", R"({"components": [{"type": "Roster", "members": [{"template": "Gone"}]}]})");
    const std::string error = ErrorOf("Roster");
    EXPECT_NE(error.find("templates/Roster.json: /components/0/members/0: broken reference: template 'Gone' could not be read"),
              std::string::npos) << error;
    // The message carries both ends: the entry that refers to the template, and the file that
    // could not be found.
    EXPECT_NE(error.find("templates/Gone.json: file not found"), std::string::npos) << error;
}

// The typo sits in a child while the root and its Walker are valid, so a loader that created
// objects as it read would leave the root behind.
TEST_F(ContentTest, AFailedInstantiateCreatesNothing) {
    content.Write("templates/Bad.json", R"({"components": [{"type": "Walker"}], "children": [{"components": [{"type": "Walker", "sped": 1}]}]})");
    Runtime rt;
    EXPECT_THROW(rt.GetScene().Instantiate("Bad"), ContentError);
    EXPECT_TRUE(rt.GetScene().Roots().empty());
    EXPECT_EQ(rt.GetScene().FindFirstObjectOfType<Walker>(), nullptr);
}

TEST_F(ContentTest, ValidateAllReportsEveryBrokenFileAndPassesGoodContent) {
    content.Write("scenes/Main.json", R"({"objects": [{"template": "Walker"}]})");
    content.Write("project.json", R"({"scenes": ["Main"]})");
    // Has to come before the broken files are written: it shows that good content, including the
    // project's scene list, yields no errors.
    EXPECT_TRUE(Content::ValidateAll().empty());
    content.Write("assets/Broken.json", R"({"type": "Palette", "tint": [1, 2]})");
    content.Write("templates/Broken.json", R"({"components": [{"type": "Walker", "lives": true}]})");
    // A number no double holds stops the reading of its own file only.
    content.Write("assets/Huge.json", R"({"type": "Palette", "weights": [1, 1e400]})");
    // 2e308 is just past the largest double, about 1.8e308.
    content.Write("templates/Huge.json", R"({"components": [{"type": "Walker", "speed": 2e308}]})");
    content.Write("project.json", R"({"scenes": ["Main", "Gone"]})");
    auto errors = Content::ValidateAll();
    auto has = [&](const std::string& s) {
        // Searches by substring in any position, so the order in which files are checked does not
        // matter.
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(s) != std::string::npos; });
    };
    EXPECT_TRUE(has("assets/Broken.json: /tint")) << ::testing::PrintToString(errors);
    EXPECT_TRUE(has("templates/Broken.json: /components/0/lives"));
    EXPECT_TRUE(has("assets/Huge.json: /weights/1: the number 1e400 is beyond the range of numbers"));
    EXPECT_TRUE(has("templates/Huge.json: /components/0/speed: the number 2e308 is beyond the range of numbers"));
    EXPECT_TRUE(has("project.json: /scenes/1: no scene 'Gone'"));
}

// Each case checks the errors and the resulting build order together, since a bad entry does not
// empty the whole list.
TEST_F(ContentTest, EveryBadEntryOfTheProjectFileIsNamedAndTheGoodScenesKeepTheirOrder) {
    content.Write("scenes/Main.json", R"({"objects": []})");
    content.Write("scenes/Next.json", R"({"objects": []})");
    struct Case {
        const char* project;
        // Every error the file must produce, each given by the start of its text; the count is
        // compared too, so an extra error fails the case.
        std::vector<std::string> expected;
        // The names BuildOrder must return. The number 7 is dropped and the rest close up, but
        // "Gone" keeps its place although no such scene exists. A file whose reading stops at
        // 1e400 gives an empty order, even though "Main" is well formed.
        std::vector<std::string> order;
    } cases[] = {
        {R"({"version": "1.0", "scenes": ["Main", "Next"]})", {}, {"Main", "Next"}},
        {R"({"scenes": ["Main", 7, "Next"]})", {"project.json: /scenes/1: expected a scene name, got a number"}, {"Main", "Next"}},
        {R"({"scenes": ["Main", "Gone"]})", {"project.json: /scenes/1: no scene 'Gone'"}, {"Main", "Gone"}},
        {R"({"scenes": "Main"})", {"project.json: /scenes: expected a list of scene names, got a string"}, {}},
        {R"({"scenes": []})", {"project.json: /scenes: the build order lists no scene"}, {}},
        {R"({"productName": "Test"})", {"project.json: /scenes: the build order lists no scene"}, {}},
        {R"({"scenes": ["Main"], "version": 2, "scene": []})",
         {"project.json: /scene: unknown key 'scene' of the project", "project.json: /version: expected a string, got a number"}, {"Main"}},
        {R"({"scenes": ["Main"], "version": 1e400})", {"project.json: /version: the number 1e400 is beyond the range of numbers"}, {}},
        {R"(["Main"])", {"project.json: /: expected an object with \"scenes\", got a list"}, {}},
    };
    for (const auto& c : cases) {
        content.Write("project.json", c.project);
        const auto& errors = Content::ProjectErrors();
        EXPECT_EQ(errors.size(), c.expected.size()) << c.project << "\n" << ::testing::PrintToString(errors);
        // Position 0 ties the match to the start of the message, so the file name and JSON path
        // have to be right as well.
        for (const auto& e : c.expected)
            EXPECT_NE(std::find_if(errors.begin(), errors.end(), [&](const std::string& got) { return got.find(e) == 0; }), errors.end())
                << c.project << ": no '" << e << "' in " << ::testing::PrintToString(errors);
        EXPECT_EQ(Content::BuildOrder(), c.order) << c.project;
        // validate lists the same errors
        auto all = Content::ValidateAll();
        for (const auto& e : errors) EXPECT_NE(std::find(all.begin(), all.end(), e), all.end()) << e;
    }
    std::filesystem::remove(content.Dir() / "project.json");
    // The file was removed behind the fixture's back, so the root is set again, to the same
    // directory, before the errors are asked for anew.
    Content::SetRoot(content.Dir());
    EXPECT_EQ(Content::ProjectErrors(), (std::vector<std::string>{"project.json: file not found"}));
}

// Loads scene One at once, then asks for Two by its index and follows one object marked persistent
// and one that is not.
TEST_F(ContentTest, SceneLoadsReplaceEverythingButPersistentObjects) {
    content.Write("scenes/One.json", R"({"objects": [{"name": "Keeper"}, {"name": "Temp"}]})");
    content.Write("scenes/Two.json", R"({"objects": [{"name": "Fresh", "components": [{"type": "Walker",
        "partner": {"path": "Other", "component": "Walker"}}]}, {"name": "Other", "components": [{"type": "Walker"}]}]})");
    content.Write("project.json", R"({"scenes": ["One", "Two"]})");
    Runtime rt;
    Scene& scene = rt.GetScene();
    // Takes effect before it returns, which is why Keeper can be looked up on the next line.
    scene.LoadSceneNow("One");
    scene.DontDestroyOnLoad(*scene.FindGameObject("Keeper"));
    // A Ref turns false once its object is destroyed, so it can be tested after the swap, when a
    // raw pointer would dangle.
    Ref<GameObject> temp(scene.FindGameObject("Temp"));
    // Index 1 is "Two" in the project's scene list, counting from 0. The call only requests the
    // change.
    scene.LoadScene(1);
    EXPECT_TRUE(temp);  // replaced at the end of the frame
    // One frame is enough to carry out the pending load at its end.
    rt.Step(1.0f / 60);
    EXPECT_FALSE(temp);
    EXPECT_NE(scene.FindGameObject("Keeper"), nullptr);
    ASSERT_NE(scene.FindGameObject("Fresh"), nullptr);
    // Other is listed after Fresh, so the reference can be tied only when all the scene's objects
    // exist.
    EXPECT_TRUE(scene.FindGameObject("Fresh")->GetComponent<Walker>()->partner);  // scene-relative reference
    EXPECT_EQ(scene.ActiveSceneName(), "Two");
    EXPECT_EQ(scene.ActiveSceneBuildIndex(), 1);

    // A broken scene file leaves the current scene standing.
    content.Write("scenes/Three.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    // The unknown component type must be found before anything of the current scene is removed.
    EXPECT_THROW(scene.LoadSceneNow("Three"), ContentError);
    EXPECT_NE(scene.FindGameObject("Fresh"), nullptr);
}

}  // namespace
