// The scene's components by kind: each list holds its kind and the kinds derived from it, in scene order,
// leaves out what FindObjectsOfType leaves out (inactive and destroyed objects), and keeps up with the
// scene after it was first asked for.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneKinds.hpp"

using namespace Engine;

namespace {

class Shape : public Component {};
class Round final : public Shape {};
class Square final : public Shape {};
class Label final : public Component {};

template <class T>
std::vector<std::string> Names(const std::vector<T*>& list) {
    std::vector<std::string> out;
    for (const T* c : list) out.push_back(c->gameObject().Name());
    return out;
}

TEST(SceneKindsTest, EachKindListsItsOwnAndItsDerivedComponentsInSceneOrder) {
    Runtime rt;
    Scene& scene = rt.GetScene();
    scene.CreateGameObject("a").AddComponent<Round>();
    scene.CreateGameObject("b").AddComponent<Label>();
    scene.CreateGameObject("c").AddComponent<Square>();
    GameObject& hidden = scene.CreateGameObject("d");
    hidden.AddComponent<Round>();
    hidden.SetActive(false);
    GameObject& both = scene.CreateGameObject("e");
    both.AddComponent<Square>();
    both.AddComponent<Label>();

    // Asked twice, with the kinds in another order: what each type is was remembered per kind list.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const SceneKinds<Shape, Round, Label> found(scene);
        EXPECT_EQ(Names(found.Of<Shape>()), (std::vector<std::string>{"a", "c", "e"}));
        EXPECT_EQ(Names(found.Of<Round>()), (std::vector<std::string>{"a"}));
        EXPECT_EQ(Names(found.Of<Label>()), (std::vector<std::string>{"b", "e"}));
        const SceneKinds<Label, Square> other(scene);
        EXPECT_EQ(Names(other.Of<Square>()), (std::vector<std::string>{"c", "e"}));
        EXPECT_EQ(Names(other.Of<Label>()), (std::vector<std::string>{"b", "e"}));
    }
}

// The lists are made when a kind is first asked for and kept up from then on: each step changes the scene
// in one way a level does, and every kind must still read as a fresh walk over the scene would.
TEST(SceneKindsTest, KindListsKeepUpWithTheSceneAfterTheFirstAsk) {
    using List = std::vector<std::string>;
    Runtime rt;
    Scene& scene = rt.GetScene();
    scene.CreateGameObject("a").AddComponent<Round>();
    scene.CreateGameObject("b").AddComponent<Label>();
    GameObject* c = nullptr;
    GameObject* d = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        List shapes, rounds, labels;
    };
    const std::vector<Step> steps = {
        {"first ask", [] {}, {"a"}, {"a"}, {"b"}},
        {"objects created after it",
         [&] {
             c = &scene.CreateGameObject("c");
             c->AddComponent<Square>();
             d = &scene.CreateGameObject("d");
             d->SetActive(false);
             d->AddComponent<Round>();
         },
         {"a", "c"}, {"a"}, {"b"}},
        {"an inactive one shown", [&] { d->SetActive(true); }, {"a", "c", "d"}, {"a", "d"}, {"b"}},
        {"a component added to a live object", [&] { c->AddComponent<Label>(); }, {"a", "c", "d"}, {"a", "d"}, {"b", "c"}},
        {"destroyed, same frame", [&] { Scene::Destroy(scene.FindGameObject("a")); }, {"c", "d"}, {"d"}, {"b", "c"}},
        {"freed at the frame's end, then a newcomer",
         [&] {
             scene.EndOfFrame();
             scene.CreateGameObject("e").AddComponent<Round>();
         },
         {"c", "d", "e"}, {"d", "e"}, {"b", "c"}},
        {"only a component destroyed",
         [&] {
             Scene::Destroy(c->GetComponent<Label>());
             scene.EndOfFrame();
         },
         {"c", "d", "e"}, {"d", "e"}, {"b"}},
        {"everything cleared, then built again",
         [&] {
             scene.ClearAll();
             scene.CreateGameObject("f").AddComponent<Square>();
         },
         {"f"}, {}, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(Names(scene.FindObjectsOfType<Shape>()), step.shapes);
        EXPECT_EQ(Names(scene.FindObjectsOfType<Round>()), step.rounds);
        // Label is asked for only from the second step on: its list starts from the scene as it stands.
        if (&step != &steps.front()) {
            EXPECT_EQ(Names(scene.FindObjectsOfType<Label>()), step.labels);
        }
    }
}

// A newcomer joins the lists of its kinds that exist when it is made, also those asked for first after others
// of its type were already made (what a type belongs to is remembered between newcomers).
TEST(SceneKindsTest, ANewcomerJoinsKindListsAskedForAfterItsTypeWasLastSeen) {
    Runtime rt;
    Scene& scene = rt.GetScene();
    EXPECT_TRUE(scene.FindObjectsOfType<Label>().empty());   // one list exists before any Round
    scene.CreateGameObject("r1").AddComponent<Round>();
    EXPECT_EQ(Names(scene.FindObjectsOfType<Shape>()), (std::vector<std::string>{"r1"}));
    scene.CreateGameObject("r2").AddComponent<Round>();
    EXPECT_EQ(Names(scene.FindObjectsOfType<Round>()), (std::vector<std::string>{"r1", "r2"}));
    scene.CreateGameObject("r3").AddComponent<Round>();
    scene.CreateGameObject("l1").AddComponent<Label>();
    EXPECT_EQ(Names(scene.FindObjectsOfType<Shape>()), (std::vector<std::string>{"r1", "r2", "r3"}));
    EXPECT_EQ(Names(scene.FindObjectsOfType<Round>()), (std::vector<std::string>{"r1", "r2", "r3"}));
    EXPECT_EQ(Names(scene.FindObjectsOfType<Label>()), (std::vector<std::string>{"l1"}));
}

// Kinds are numbered once for the whole process, but each scene lists only its own components.
TEST(SceneKindsTest, EachSceneListsOnlyItsOwn) {
    Runtime rt;
    Scene& first = rt.GetScene();
    first.CreateGameObject("mine").AddComponent<Round>();
    Scene second;
    second.CreateGameObject("theirs").AddComponent<Round>();
    EXPECT_EQ(Names(first.FindObjectsOfType<Shape>()), (std::vector<std::string>{"mine"}));
    EXPECT_EQ(Names(second.FindObjectsOfType<Shape>()), (std::vector<std::string>{"theirs"}));
}

}  // namespace
