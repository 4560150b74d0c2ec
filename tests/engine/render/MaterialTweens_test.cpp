// Float tweens on material properties: they run the value over their time, touch only their own slot and
// property, and end with their renderer or when tweens are killed by it.
#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/MaterialTweens.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/tween/Tweens.hpp"
#include "support/TestContent.hpp"

using namespace Engine;

namespace {

class MaterialTweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = &rt.GetScene().CreateGameObject("Wave").AddComponent<MeshRenderer>();
        renderer->materials.resize(2);
        renderer->materials[0].SetFloat("_time", 7.0f);
        renderer->materials[1].SetFloat("_glow", 3.0f);
    }
    void Frames(int n) { TestSupport::StepFrames(rt, n); }

    Runtime rt;
    MeshRenderer* renderer = nullptr;
};

TEST_F(MaterialTweensTest, RunsTheFloatOfItsSlotOverItsTimeAndTouchesNothingElse) {
    Tween t = TweenMaterialFloat(*renderer, 1, "_time", 0.1f, 1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(renderer->materials[1].GetFloat("_time"), 0.55f, 1e-3f);
    Frames(31);
    EXPECT_FLOAT_EQ(renderer->materials[1].GetFloat("_time"), 1.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(renderer->materials[1].GetFloat("_glow"), 3.0f);
    EXPECT_FLOAT_EQ(renderer->materials[0].GetFloat("_time"), 7.0f);
}

TEST_F(MaterialTweensTest, EndsWhenKilledByItsRendererOrWithIt) {
    Tween t = TweenMaterialFloat(*renderer, 0, "_time", 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(Tweens::Get().IsTweening(*renderer));
    Frames(10);
    EXPECT_EQ(Tweens::Get().Kill(*renderer), 1);
    const float reached = renderer->materials[0].GetFloat("_time");
    Frames(10);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(renderer->materials[0].GetFloat("_time"), reached);

    Tween second = TweenMaterialFloat(*renderer, 0, "_time", 0.0f, 1.0f, 1.0f);
    Frames(2);
    Scene::Destroy(&renderer->gameObject());
    Frames(3);   // the renderer's memory is gone after the first of these
    EXPECT_FALSE(second.IsActive());
}

}  // namespace
