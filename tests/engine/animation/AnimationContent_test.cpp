// Clips and controllers as designers write them: how a track reads between and beyond its keys, every
// content error named with its file and JSON path, and validation of the templates that carry animators.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"
#include "engine/animation/AnimationTestContent.hpp"

using namespace Engine;

namespace {

// Checks keyframe sampling, the linking of controllers to clips and parameters, and the wording of
// content errors. The first test samples hand-built tracks; the others share a fixture that writes
// a small valid arm as JSON and then add files of their own to it. Errors are read by two routes:
// loading one asset, which throws at a fault, and validating the whole content, which returns a
// list of messages. A small component at the end reaches the validation route through its own
// hook, to test the check for state and parameter names.
TEST(AnimationTrackTest, ValuesAreLinearBetweenKeysAndHeldBeyondTheEnds) {
    // Uneven key times make the fraction within a segment matter: at 0.3 it is (0.3 - 0.2) / 0.4 =
    // 0.25, which gives (1, -2, 0.5), and at 0.9 it is 0.75 of the way from y -8 to 0, which gives
    // -2.
    const AnimationTrack track{"", AnimatedProperty::Position, {{0.2f, {0, 0, 0}}, {0.6f, {4, -8, 2}}, {1.0f, {4, 0, 2}}}};
    // A single key leaves no segment to interpolate, so the same value must come back before, at
    // and after 0.5.
    const AnimationTrack constant{"", AnimatedProperty::Scale, {{0.5f, {3, 3, 3}}}};
    struct Case {
        float time;
        Vector3 expected;
        Vector3 constantExpected;
    } cases[] = {
        {-1.0f, {0, 0, 0}, {3, 3, 3}},  {0.0f, {0, 0, 0}, {3, 3, 3}}, {0.2f, {0, 0, 0}, {3, 3, 3}},
        {0.3f, {1, -2, 0.5f}, {3, 3, 3}}, {0.6f, {4, -8, 2}, {3, 3, 3}}, {0.9f, {4, -2, 2}, {3, 3, 3}},
        {1.0f, {4, 0, 2}, {3, 3, 3}},   {5.0f, {4, 0, 2}, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        // Interpolated values carry float rounding, hence the tolerance; the one-key track does no
        // blending that the test would excuse, so it is compared exactly.
        const Vector3 v = track.Sample(c.time);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.time;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.time;
        EXPECT_NEAR(v.z, c.expected.z, 1e-5f) << c.time;
        EXPECT_EQ(constant.Sample(c.time), c.constantExpected) << c.time;
    }
}

// GoogleTest builds a new fixture object for each test, so a test starts from the files SetUp
// writes and adds its good or bad ones on top.
class AnimationContentTest : public ::testing::Test {
protected:
    // The arm alone is not a project: the empty scene and the project file that lists it complete
    // a baseline that validates without errors, so errors seen later come from what a test adds.
    void SetUp() override {
        AnimationTest::WriteArm(content);
        content.Write("scenes/Empty.json", R"({"objects": []})");
        content.Write("project.json", R"({"scenes": ["Empty"]})");
    }

    // Runs over the content as it stands at the moment of the call, so files must be written
    // before it and a result kept from earlier does not reflect later writes.
    std::vector<std::string> Validate() { return Content::ValidateAll(); }
    // Matches a fragment anywhere in a message, so an expectation may leave out the parts it does
    // not care about.
    static bool Has(const std::vector<std::string>& errors, const std::string& text) {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(text) != std::string::npos; });
    }
    // Turns the loader's exception into text. An asset that loads gives an empty string, in which
    // no expected message can be found, so bad content that is wrongly accepted fails its case.
    // Exceptions of other types pass through and fail the test.
    static std::string ErrorOfAsset(const std::string& name) {
        try {
            Content::LoadAssetAny(name);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }

    // As a member it is constructed before SetUp runs, which needs it to write the arm.
    TestSupport::TempContent content{"animation-content"};
};

// Names in the JSON become indices at load. The expected numbers follow the order in the arm's
// files: states Slap, Idle, Hit and parameters MotionTime, Blend.
TEST_F(AnimationContentTest, AControllerLinksItsNamesAndFindsEveryAnimatedPropertyOnce) {
    auto c = Content::LoadAsset<AnimatorController>("anim/Arm");
    EXPECT_EQ(c->defaultStateIndex, 0);
    const AnimatorState& slap = c->states[0];
    EXPECT_TRUE(slap.blended);
    EXPECT_EQ(slap.timeParameterIndex, 0);
    EXPECT_EQ(slap.blendParameterIndex, 1);
    // Neither of the clips Slap blends asks to loop, while Idle's clip sets "loop", so the state's
    // flag reflects its clips.
    EXPECT_FALSE(slap.loops);
    EXPECT_TRUE(c->states[1].loops);
    EXPECT_FLOAT_EQ(c->states[2].speed, 2.0f);
    // Upper rotation, Upper/Hand position, root scale: three channels, shared by every clip that animates them.
    ASSERT_EQ(c->channels.size(), 3u);
    // Motion 1 is ReachLong, whose two tracks animate the same properties as the first two of
    // Reach; the root scale, channel 2, is missing from its list because it has no such track.
    EXPECT_EQ(slap.motions[1].trackChannels, (std::vector<int>{0, 1}));
    // Hit has one track, the hand's position, so its first track maps to channel 1: the list is
    // indexed by track and holds channel numbers.
    EXPECT_EQ(c->states[2].motions[0].trackChannels, (std::vector<int>{1}));
}

// Each case is a whole asset body with one fault and a fragment of the message it must raise.
// Fragments that begin with the file name also pin which file is blamed.
TEST_F(AnimationContentTest, BadClipsAndControllersNameTheFileAndTheJsonPath) {
    // Stands beside the cases as a clip with a zero length: a controller that refers to it must
    // report the fault under the clip's own file, not under the controller's.
    content.Write("assets/anim/Broken.json", R"({"type": "AnimationClip", "length": 0})");
    // Left open inside the "tracks" list, so a case appends its tracks and must close with "]}".
    const std::string clip = R"({"type": "AnimationClip", "length": 1, "tracks": [)";
    const std::string key0 = R"({"time": 0, "value": [0, 0, 0]})";
    // A complete, valid track. One case puts it before a faulty track to show that the index in
    // the path counts tracks, and another uses it twice to get a duplicate of path and property.
    const std::string good = R"({"path": "A", "property": "position", "keys": [)" + key0 + "]}";
    // Also left open, inside "states". It declares the parameter T alone, which is why the cases
    // that name 'Time' or 'B' are undeclared, and its default state is A, so the added state is
    // named A to keep that from being a second fault.
    const std::string controller = R"({"type": "AnimatorController", "parameters": [{"name": "T"}], "defaultState": "A", "states": [)";
    const std::string state = R"({"name": "A", "clip": {"asset": "anim/Idle"}})";
    struct Case {
        std::string body;
        std::string expected;
    } cases[] = {
        {R"({"type": "AnimationClip", "length": 0, "tracks": []})", "assets/anim/Bad.json: /length: the length must be a number of seconds above 0"},
        {R"({"type": "AnimationClip", "length": -2})", "/length: the length must be"},
        {R"({"type": "AnimationClip"})", "assets/anim/Bad.json: /length: the length must be"},
        {R"({"type": "AnimationClip", "length": 1e39})", "/length: the number 1e+39 is beyond the range of a float"},
        {clip + R"({"path": "A", "property": "scale", "keys": [)" + key0 + R"(, {"time": 1.5, "value": [1, 1, 1]}]}]})",
         "assets/anim/Bad.json: /tracks/0/keys/1/time: the key time 1.500000 is outside the clip [0, 1.000000]"},
        {clip + good + R"(, {"path": "B", "property": "scale", "keys": [{"time": -0.1, "value": [1, 1, 1]}]}]})",
         "/tracks/1/keys/0/time: the key time -0.100000 is outside"},
        {clip + R"({"path": "A", "property": "scale", "keys": [{"time": 0.5, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]}]}]})",
         "/tracks/0/keys/1/time: key times must rise strictly"},
        {clip + R"({"path": "A", "property": "scale", "keys": [{"time": 0, "value": [1, 1]}]}]})",
         "/tracks/0/keys/0/value: expected [x, y, z], got a list of 2 values"},
        {clip + R"({"path": "A", "property": "colour", "keys": [)" + key0 + "]}]}",
         "/tracks/0/property: expected \"position\", \"rotation\" or \"scale\", got 'colour'"},
        {clip + R"({"path": "A", "property": "scale", "keys": []}]})", "/tracks/0/keys: a track needs at least one key"},
        {clip + R"({"path": "A", "keys": [)" + key0 + "]}]}", "/tracks/0: a track needs \"property\""},
        {clip + R"({"path": "A", "property": "scale", "keys": [{"value": [1, 1, 1]}]}]})", "/tracks/0/keys/0: a key needs \"time\""},
        {clip + good + ", " + good + "]}", "/tracks/1: track 0 already animates the position of 'A'"},
        {clip + R"({"path": "A", "property": "scale", "curve": 1, "keys": [)" + key0 + "]}]}", "/tracks/0/curve: unknown key 'curve'"},

        {controller + state + ", " + state + "]}", "assets/anim/Bad.json: /states/1/name: a second state named 'A'"},
        {R"({"type": "AnimatorController", "defaultState": "Nope", "states": [)" + state + "]}",
         "assets/anim/Bad.json: /defaultState: no state named 'Nope'"},
        {R"({"type": "AnimatorController", "states": [)" + state + "]}", "/defaultState: a controller needs \"defaultState\""},
        {controller + R"({"name": "A", "clip": {"asset": "anim/Idle"}, "timeParameter": "Time"}]})",
         "/states/0/timeParameter: no parameter named 'Time' is declared"},
        {controller + R"({"name": "A", "blendParameter": "B", "blend": [{"clip": {"asset": "anim/Idle"}, "threshold": 0}]}]})",
         "/states/0/blendParameter: no parameter named 'B' is declared"},
        {controller + R"({"name": "A", "clip": {"asset": "anim/Idle"}, "blendParameter": "T", "blend": [{"clip": {"asset": "anim/Idle"}, "threshold": 0}]}]})",
         "/states/0: a state has exactly one of \"clip\" and \"blend\""},
        {controller + R"({"name": "A", "speed": 1}]})", "/states/0: a state has exactly one of \"clip\" and \"blend\""},
        {controller + R"({"name": "A", "blendParameter": "T", "blend": [{"clip": {"asset": "anim/Idle"}, "threshold": 1},
            {"clip": {"asset": "anim/Hit"}, "threshold": 1}]}]})", "/states/0/blend/1/threshold: thresholds must rise strictly"},
        {controller + R"({"name": "A", "blendParameter": "T", "blend": []}]})", "/states/0/blend: a blend needs at least one entry"},
        {controller + R"({"name": "A", "blend": [{"clip": {"asset": "anim/Idle"}, "threshold": 0}]}]})",
         "/states/0: a blend needs \"blendParameter\""},
        {controller + R"({"name": "A", "blendParameter": "T", "blend": [{"clip": {"asset": "anim/Idle"}}]}]})",
         "/states/0/blend/0: a blend entry needs \"threshold\""},
        {controller + R"({"name": "A", "clip": {"asset": "anim/Idle"}, "blendParameter": "T"}]})",
         "/states/0/blendParameter: only a state with \"blend\" has a blend parameter"},
        {R"({"type": "AnimatorController", "parameters": [{"name": "T"}, {"name": "T", "default": 1}], "defaultState": "A", "states": [)" + state + "]}",
         "/parameters/1/name: a second parameter named 'T'"},
        {controller + R"({"name": "A", "clip": {"asset": "anim/Missing"}}]})", "/states/0/clip: broken reference: asset 'anim/Missing'"},
        {controller + R"({"name": "A", "clip": {"asset": "anim/Broken"}}]})", "assets/anim/Broken.json: /length: the length must be"},
        {controller + R"({"name": "A", "clip": {"asset": "anim/Arm"}}]})", "/states/0/clip: asset 'anim/Arm' is not a"},
        {controller + R"({"name": "A", "clip": null}]})", "/states/0/clip: expected a clip {\"asset\": \"name\"}, got null"},
        {controller + R"({"name": "A", "clip": {"asset": "anim/Idle"}, "sped": 2}]})", "/states/0/sped: unknown key 'sped'"},
    };
    for (const Case& c : cases) {
        // The cases reuse one asset name, so each load has to see the body just written rather
        // than anything remembered from the case before.
        content.Write("assets/anim/Bad.json", c.body);
        const std::string error = ErrorOfAsset("anim/Bad");
        EXPECT_NE(error.find(c.expected), std::string::npos) << "for " << c.body << "\ngot: " << error;
    }
}

TEST_F(AnimationContentTest, ValidateNamesEveryClipPathMissingUnderTheAnimatorAndAMissingController) {
    // Proves the baseline clean first; otherwise the errors below could not be put down to the two
    // templates added next.
    EXPECT_TRUE(Validate().empty()) << ::testing::PrintToString(Validate());
    // Has the upper part but no hand, so paths to "Upper" resolve and "Upper/Hand" does not.
    content.Write("templates/HandlessArm.json", R"({"components": [{"type": "Animator", "controller": {"asset": "anim/Arm"}}],
        "children": [{"name": "Upper"}]})");
    // The animator sits on a child, so the message must carry the path through /children/0 as well
    // as the component's index.
    content.Write("templates/Unplayed.json", R"({"children": [{"components": [{"type": "Animator"}]}]})");
    const auto errors = Validate();
    // Every clip names the hand; it is reported once.
    EXPECT_TRUE(Has(errors, "templates/HandlessArm.json: /components/0/controller: clip 'anim/Reach' animates 'Upper/Hand', "
                            "which is not a child of this object"))
        << ::testing::PrintToString(errors);
    // Reach, ReachLong, Idle and Hit all animate the hand, so one report per clip would give four
    // here.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(), [](const std::string& e) { return e.find("Upper/Hand") != std::string::npos; }), 1);
    EXPECT_TRUE(Has(errors, "templates/Unplayed.json: /children/0/components/0/controller: an Animator needs a controller"));
}

TEST_F(AnimationContentTest, ValidateChecksAnimatorsInsideNestedTemplatesAsTheyEndUp) {
    // The arm's upper part comes from a template of its own: the clips reach into it.
    content.Write("templates/UpperPart.json", R"({"children": [{"name": "Hand"}]})");
    // "Upper/Hand" exists only once UpperPart has been expanded under the name "Upper"; checking
    // Body's own JSON alone would miss the hand and report a false error.
    content.Write("templates/Body.json", R"({"components": [{"type": "Animator", "controller": {"asset": "anim/Arm"}}],
        "children": [{"template": "UpperPart", "name": "Upper"}]})");
    // A limb is fine on its own; a rig that gives its animator the arm's controller is not.
    content.Write("assets/anim/Wave.json", R"({"type": "AnimationClip", "length": 1, "tracks": [
        {"path": "Upper", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})");
    // Its one clip animates "Upper" and nothing deeper, which is what lets the handless Limb
    // template pass on its own.
    content.Write("assets/anim/Limb.json", R"({"type": "AnimatorController", "defaultState": "Wave",
        "states": [{"name": "Wave", "clip": {"asset": "anim/Wave"}}]})");
    content.Write("templates/Limb.json", R"({"components": [{"type": "Animator", "controller": {"asset": "anim/Limb"}}],
        "children": [{"name": "Upper"}]})");
    // The empty path aims the override at the root of the Limb instance. It swaps in the arm's
    // controller, whose clips need "Upper/Hand", and Limb has no hand.
    content.Write("templates/Rig.json", R"({"children": [{"template": "Limb", "name": "Left",
        "overrides": [{"path": "", "component": "Animator", "fields": {"controller": {"asset": "anim/Arm"}}}]}]})");
    content.Write("scenes/Stage.json", R"({"objects": [{"template": "Rig"}, {"template": "Body"}]})");
    const auto errors = Validate();
    EXPECT_FALSE(Has(errors, "Body.json")) << ::testing::PrintToString(errors);
    // The limb's animator is named where it is, with the instance whose overrides broke it; the rig and
    // the scene that holds the rig meet the same instance.
    std::vector<std::string> limb;
    // Collects whatever mentions Limb, so the comparison with a one-element list also fails if the
    // template is reported on its own or the same instance is reported a second time through the
    // scene.
    std::copy_if(errors.begin(), errors.end(), std::back_inserter(limb), [](const std::string& e) { return e.find("Limb") != std::string::npos; });
    EXPECT_EQ(limb, (std::vector<std::string>{"templates/Limb.json: /components/0/controller: clip 'anim/Reach' animates "
                                              "'Upper/Hand', which is not a child of this object (in the instance at "
                                              "templates/Rig.json: /children/0)"}));
}

// Drives an animator and says which names it needs, as the game's components do.
class Driver : public Component {
public:
    // Binds the JSON key "animator" to the member, so the loader can fill the reference from a
    // template.
    static void Fields(FieldVisitor& v) { v.Field("animator", &Driver::animator); }
    void OnValidate(LoadContext& ctx) {
        // Adds "animator" to the path that errors are reported under. The scope has to stay a
        // named variable, since a temporary would end before RequireNames runs.
        auto scope = ctx.Enter("animator");
        // The reference may be unset, hence the test before use. Each list pairs a name the arm's
        // controller has with one it lacks: Slap and Blend exist, Punch and Speed do not.
        if (animator) animator->RequireNames(ctx, {"Slap", "Punch"}, {"Blend", "Speed"});
    }
    Ref<Animator> animator;
};
// Makes the type name "Driver" known to the content loader, which the template in the next test
// relies on.
ORVANE_REGISTER_COMPONENT(Driver)

TEST_F(AnimationContentTest, RequireNamesReportsEveryStateAndParameterTheControllerLacks) {
    // Includes the full Upper/Hand chain so that the clip paths resolve and the missing names are
    // what is left to report. The driver comes second in the list, hence /components/1 in the
    // messages.
    content.Write("templates/Driven.json", R"({"components": [{"type": "Animator", "controller": {"asset": "anim/Arm"}},
        {"type": "Driver", "animator": {"path": "", "component": "Animator"}}],
        "children": [{"name": "Upper", "children": [{"name": "Hand"}]}]})");
    const auto errors = Validate();
    EXPECT_TRUE(Has(errors, "templates/Driven.json: /components/1/animator: the animator controller 'anim/Arm' has no state 'Punch'"))
        << ::testing::PrintToString(errors);
    EXPECT_TRUE(Has(errors, "templates/Driven.json: /components/1/animator: the animator controller 'anim/Arm' has no parameter 'Speed'"));
    // The quotes are part of the search, matching how names are written in the messages; names the
    // controller does have must not be reported.
    EXPECT_FALSE(Has(errors, "'Slap'"));
    EXPECT_FALSE(Has(errors, "'Blend'"));
}

}  // namespace
