// Gathering the scene's components of several kinds in one pass: each list holds its kind and the kinds
// derived from it, in scene order, and leaves out what FindObjectsOfType leaves out (inactive objects).
#include <gtest/gtest.h>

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
std::vector<std::string> Names(const std::vector<const T*>& list) {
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

}  // namespace
