// Physics layers named in the project file: templates give a layer by name or number, a new physics world
// starts with the project's ignored pairs, and a broken layer table is a content error at its place.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/content/Layers.hpp"
#include "support/TestContent.hpp"
#include "tests/engine/physics/PhysicsTestScene.hpp"

using namespace Engine;
using namespace PhysicsTest;

namespace {

// Range ignores Default, Hand and itself, which leaves RangeTarget as the one named layer it can
// still meet.
constexpr const char* kProject = R"({"productName": "Test", "version": "1", "scenes": ["S"],
  "layers": {"Default": 0, "Hand": 8, "Range": 9, "RangeTarget": 10},
  "ignoreLayerCollisions": [["Range", "Default"], ["Range", "Hand"], ["Range", "Range"]]})";

class LayersTest : public ::testing::Test, public PhysicsScene {
protected:
    void WriteProject(const std::string& json) {
        // The project lists scene S, so its file is written too; the errors then concern the layer
        // table and not a missing scene.
        content.Write("scenes/S.json", R"({"objects": []})");
        content.Write("project.json", json);
    }
    // Joins all messages, one per line, so a test can search for a fragment without knowing which
    // error comes first. An empty string means the project loaded without errors.
    std::string ProjectErrors() {
        std::string all;
        for (const auto& e : Content::ProjectErrors()) all += e + "\n";
        return all;
    }
    TestSupport::TempContent content{"layers"};
};

TEST_F(LayersTest, TemplatesNameTheirLayerAndTheWorldStartsWithTheProjectsIgnoredPairs) {
    WriteProject(kProject);
    // Stops here if the project does not load, since each check below depends on its layers.
    ASSERT_EQ(ProjectErrors(), "");
    EXPECT_EQ(Layers::NameToLayer("Hand"), 8);
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    // An unknown name gives nullopt rather than 0, because 0 is a real layer, Default.
    EXPECT_EQ(Layers::NameToLayer("Nothing"), std::nullopt);
    EXPECT_EQ(Layers::LayerToName(10), "RangeTarget");
    // One bit per layer: 8 gives 256 and 10 gives 1024, so the mask is 1280.
    EXPECT_EQ(Layers::GetMask({"Hand", "RangeTarget"}), (1 << 8) | (1 << 10));

    // A range detector that must see only range targets: a hand, a plain box and a target pass through it.
    content.Write("templates/Probe.json", R"({"name": "Probe", "layer": "Range",
        "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                       {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}]})");
    content.Write("templates/Hand.json", R"({"name": "Hand", "layer": "Hand",
        "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                       {"type": "SphereCollider", "radius": 0.5}]})");
    // Gives its layer as the number 10, while Probe and Hand use names; both forms must lead to
    // the same layers.
    content.Write("templates/Target.json", R"({"name": "Target", "layer": 10,
        "components": [{"type": "BoxCollider", "isTrigger": true}]})");
    content.Write("templates/Plain.json", R"({"name": "Plain", "components": [{"type": "BoxCollider"}]})");
    GameObject& probe = scene().Instantiate("Probe");
    Record(probe);
    EXPECT_EQ(probe.Layer(), 9);
    // Parked at z = 20, well outside the probe's trigger, which reaches 2 units from its centre.
    // The first step thus brings no events, and the layer pairs can be checked before anything
    // meets.
    for (const char* name : {"Hand", "Target", "Plain"}) scene().Instantiate(name, Vector3(0, 0, 20), Quaternion());
    Step();
    EXPECT_TRUE(world().GetIgnoreLayerCollision(9, 0));
    // The project lists the pair as Range then Hand, 9 and 8; asking with 8 and 9 must give the
    // same answer. Nothing in the test sets these pairs, so they come from the project file.
    EXPECT_TRUE(world().GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(world().GetIgnoreLayerCollision(9, 10));
    EXPECT_FALSE(world().GetIgnoreLayerCollision(8, 10)) << "only the listed pairs are ignored";
    for (const char* name : {"Hand", "Target", "Plain"}) scene().FindGameObject(name)->transform().SetPosition(Vector3(0.0f));
    Step();
    // All three now overlap the probe, but Hand and Plain are on layers it ignores. Hand and
    // Target overlap too, on layers that may meet, yet neither is recorded, so no line appears for
    // them.
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"Probe enter Target"});
}

TEST_F(LayersTest, ABrokenLayerTableIsAContentErrorAtItsPlace) {
    // The first two fields are raw JSON, pasted in unquoted, so a case can use the wrong type,
    // such as the string "8" or an array. The error is a fragment to find: the "already named" one
    // stops before the name, leaving open whether Hand or Foot is reported. The reversed pair in
    // the last but one case counts as a repeat, and Default works there without being in the
    // table.
    struct Case {
        const char* layers;
        const char* ignore;
        const char* error;
    } cases[] = {
        {R"({"Hand": 32})", "[]", "project.json: /layers/Hand: expected a layer number 0..31, got 32"},
        {R"({"Hand": -1})", "[]", "project.json: /layers/Hand: expected a layer number 0..31, got -1"},
        {R"({"Hand": "8"})", "[]", "/layers/Hand: expected a layer number 0..31, got"},
        {R"({"Hand": 8, "Foot": 8})", "[]", "layer 8 is already named '"},
        {R"({"Default": 3})", "[]", "/layers/Default: \"Default\" is layer 0"},
        {R"({"Hand": 8})", R"([["Hand", "Elbow"]])", "/ignoreLayerCollisions/0/1: unknown layer 'Elbow'"},
        {R"({"Hand": 8})", R"([["Hand", "Default"], ["Default", "Hand"]])",
         "/ignoreLayerCollisions/1: the pair is listed twice"},
        {R"({"Hand": 8})", R"([["Hand"]])", "/ignoreLayerCollisions/0: expected a pair of layer names"},
        {R"(["Hand"])", "[]", "/layers: expected an object of layer names"},
    };
    for (const Case& c : cases) {
        WriteProject(std::string(R"({"productName": "T", "version": "1", "scenes": ["S"], "layers": )") + c.layers +
                     R"(, "ignoreLayerCollisions": )" + c.ignore + "}");
        // Searches for the fragment rather than comparing the whole text, so other errors may
        // stand beside the expected one.
        EXPECT_NE(ProjectErrors().find(c.error), std::string::npos) << c.layers << " " << c.ignore << "\n"
                                                                    << ProjectErrors();
    }
}

TEST_F(LayersTest, ATemplateObjectsLayerMustBeANumber0To31OrANameOfTheProject) {
    // A valid project comes first, so that the errors caught below can only come from the
    // template.
    WriteProject(kProject);
    struct Case {
        const char* layer;
        const char* error;
    } cases[] = {
        {R"("Elbow")", "templates/Probe.json: /layer: unknown layer 'Elbow'"},
        {"32", "templates/Probe.json: /layer: expected a layer number 0..31 or a layer name, got 32"},
        {"-1", "/layer: expected a layer number 0..31 or a layer name"},
        {"1.5", "/layer: expected a layer number 0..31 or a layer name"},
    };
    for (const Case& c : cases) {
        // Each round overwrites the same template, so Instantiate has to pick up the new text each
        // time.
        content.Write("templates/Probe.json", std::string(R"({"name": "Probe", "layer": )") + c.layer + "}");
        // Stays empty if Instantiate does not throw; the search below then finds nothing, and a
        // bad layer that loads fails the test.
        std::string all;
        try {
            scene().Instantiate("Probe");
        } catch (const ContentError& e) {
            for (const auto& m : e.Errors()) all += m + "\n";
        }
        EXPECT_NE(all.find(c.error), std::string::npos) << c.layer << "\n" << all;
    }
    // A template instance inside another may name its layer too.
    content.Write("templates/Inner.json", R"({"name": "Inner"})");
    // The layer sits next to the template reference and Inner names none itself, so the 8 found on
    // the child must come from this entry.
    content.Write("templates/Outer.json", R"({"name": "Outer", "children": [{"template": "Inner", "layer": "Hand"}]})");
    EXPECT_EQ(scene().Instantiate("Outer").transform().GetChild(0)->gameObject().Layer(), 8);
}

}  // namespace
