// Colliders and bodies authored in templates: their designer fields load, bad values are content errors
// naming the field, and a template-built hand and door trigger each other.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentError.hpp"
#include "support/TestContent.hpp"
#include "tests/engine/physics/PhysicsTestScene.hpp"

using namespace Engine;
using namespace PhysicsTest;

namespace {

// The fixture joins a live physics scene with a temporary content folder, so templates written by
// a test are instantiated by the same path as real content.
class PhysicsFieldsTest : public ::testing::Test, public PhysicsScene {
protected:
    // The errors of instantiating `json` as a template, joined; empty when it loads.
    std::string ErrorsOf(const std::string& json) {
        // The file is always Probe, whatever name the JSON gives its object, so each call replaces
        // the previous template.
        content.Write("templates/Probe.json", json);
        try {
            scene().Instantiate("Probe");
        } catch (const ContentError& e) {
            std::string all;
            for (const auto& m : e.Errors()) all += m + "\n";
            return all;
        }
        // Reached only when the template loaded. A bad-value case that loads by mistake therefore
        // gives an empty string and fails its search.
        return {};
    }
    TestSupport::TempContent content{"physics"};
};

TEST_F(PhysicsFieldsTest, DesignerFieldsLoad) {
    content.Write("templates/Piece.json", R"({
        "name": "Piece", "layer": 6,
        "components": [
          {"type": "Rigidbody", "mass": 2.5, "drag": 0.5, "angularDrag": 1, "useGravity": false, "isKinematic": true,
           "constraints": ["FreezePositionX", "FreezeRotation"]},
          {"type": "BoxCollider", "size": [1, 2, 3], "center": [0, 1, 0], "isTrigger": true},
          {"type": "SphereCollider", "radius": 0.25},
          {"type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "direction": "X"}
        ]})");
    GameObject& o = scene().Instantiate("Piece");
    auto* b = o.GetComponent<Rigidbody>();
    // An ASSERT, because the lines below read through this pointer and a missing body would crash
    // the test instead of failing it.
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->mass, 2.5f);
    EXPECT_FLOAT_EQ(b->drag, 0.5f);
    EXPECT_FLOAT_EQ(b->angularDrag, 1.0f);
    EXPECT_FALSE(b->useGravity);
    EXPECT_TRUE(b->isKinematic);
    // The template lists two names; loading combines them into one mask with OR.
    EXPECT_EQ(b->constraints, RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    auto* box = o.GetComponent<BoxCollider>();
    EXPECT_EQ(box->size, Vector3(1, 2, 3));
    EXPECT_EQ(box->center, Vector3(0, 1, 0));
    EXPECT_TRUE(box->isTrigger);
    EXPECT_FLOAT_EQ(o.GetComponent<SphereCollider>()->radius, 0.25f);
    auto* cap = o.GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(cap->radius, 0.3f);
    EXPECT_FLOAT_EQ(cap->height, 1.5f);
    EXPECT_EQ(cap->direction, CapsuleDirection::X);
    // The layer is written on the object, not on the collider, so this checks that the collider
    // takes its object's layer.
    EXPECT_EQ(box->Layer(), 6);
    // No step has run yet: a collider built from a template is in the world, and knows its body,
    // as soon as Instantiate returns.
    EXPECT_TRUE(box->InWorld());
    EXPECT_EQ(box->AttachedRigidbody(), b);
}

TEST_F(PhysicsFieldsTest, ConstraintsAcceptOneNameOrAMask) {
    // The value is pasted in as raw JSON, so the caller supplies any quotes itself: a quoted name,
    // a bare number or a list. Each call adds another object C, and the result is read from the
    // one just made.
    auto constraintsOf = [&](const std::string& value) {
        content.Write("templates/C.json",
                      R"({"name": "C", "components": [{"type": "Rigidbody", "constraints": )" + value + "}]}");
        return scene().Instantiate("C").GetComponent<Rigidbody>()->constraints;
    };
    EXPECT_EQ(constraintsOf(R"("FreezeAll")"), RigidbodyConstraints::FreezeAll);
    // A number is taken as the mask itself: 6 is 2 + 4, the bits of FreezePositionX and
    // FreezePositionY. The lowest bit, 1, is no freeze flag, which is why the bad cases below use
    // it.
    EXPECT_EQ(constraintsOf("6"), RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY);
    EXPECT_EQ(constraintsOf("[]"), RigidbodyConstraints::None);
}

struct BadCase {
    const char* json;
    // A single fragment per case; the negative box size is listed twice so that both its path and
    // its wording are checked.
    const char* expected;   // part of the message, including the path
};

TEST_F(PhysicsFieldsTest, BadValuesAreContentErrorsNamingTheField) {
    // Several values sit just past a limit: capsule directions are 0 to 2, so 3 is the first
    // unknown one, and a mass of 0 is refused although it is not negative.
    const BadCase cases[] = {
        {R"({"name": "P", "components": [{"type": "BoxCollider", "size": [1, -2, 1]}]})", "components/0/size"},
        {R"({"name": "P", "components": [{"type": "BoxCollider", "size": [1, -2, 1]}]})", "must not be negative"},
        {R"({"name": "P", "components": [{"type": "SphereCollider", "radius": -1}]})", "components/0/radius"},
        {R"({"name": "P", "components": [{"type": "CapsuleCollider", "height": -1}]})", "components/0/height"},
        {R"({"name": "P", "components": [{"type": "CapsuleCollider", "direction": "W"}]})", "unknown value 'W'"},
        {R"({"name": "P", "components": [{"type": "CapsuleCollider", "direction": 3}]})", "unknown value 3"},
        {R"({"name": "P", "components": [{"type": "Rigidbody", "mass": 0}]})", "components/0/mass"},
        {R"({"name": "P", "components": [{"type": "Rigidbody", "drag": -1}]})", "components/0/drag"},
        {R"({"name": "P", "components": [{"type": "Rigidbody", "constraints": ["FreezeEverything"]}]})",
         "unknown constraint 'FreezeEverything'"},
        {R"({"name": "P", "components": [{"type": "Rigidbody", "constraints": 1}]})", "freeze flags"},
        {R"({"name": "P", "components": [{"type": "BoxCollider", "isTrigger": "yes"}]})", "components/0/isTrigger"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string errors = ErrorsOf(c.json);
        EXPECT_NE(errors.find(c.expected), std::string::npos) << errors;
    }
    // Every case names its object P, so one look after the loop would find a leftover from any of
    // them.
    EXPECT_EQ(scene().FindGameObject("P"), nullptr) << "nothing is built from bad content";
}

TEST_F(PhysicsFieldsTest, TemplateHandWithItsBodyOnTheRootTriggersATemplateDoor) {
    // The body sits on the root and the only collider on the child Model, so events must find
    // their way from the child's shape to the root's listener.
    content.Write("templates/Hand.json", R"({
        "name": "Hand", "transform": {"position": [0, 0, -5]},
        "components": [{"type": "Rigidbody", "isKinematic": true}],
        "children": [{"name": "Model", "components": [{"type": "SphereCollider", "radius": 0.3}]}]})");
    // The door has no body of its own and relies on the hand's. It is 0.5 deep around z = 3, so it
    // spans 2.75 to 3.25.
    content.Write("templates/Door.json", R"({
        "name": "Door", "transform": {"position": [0, 0, 3]},
        "components": [{"type": "BoxCollider", "size": [4, 2, 0.5], "isTrigger": true}]})");
    GameObject& hand = scene().Instantiate("Hand");
    GameObject& door = scene().Instantiate("Door");
    // Recorded on the root, not on Model, since the test is about what the body's object hears.
    Record(hand);
    Record(door);
    // The hand goes from z = -5 to 10. With radius 0.3 it touches the door between 2.45 and 3.55,
    // so at 2.5, 3.0 and 3.5: it enters in the 15th step and exits in the 18th, when it reaches
    // 4.0. The remaining steps must add nothing.
    for (int i = 0; i < 30; ++i) {
        hand.transform().SetPosition(hand.transform().Position() + Vector3(0, 0, 0.5f));
        Step();
    }
    // The hand's root (the body's object) hears the door, the door hears the hand's child collider; the
    // hand's side comes first, as it joined the world first.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Hand enter Door", "Door enter Model", "Hand exit Door",
                                                       "Door exit Model"}));
}

}  // namespace
