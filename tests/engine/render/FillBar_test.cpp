// A world fill bar: it shows a fraction by its length, keeping its left end where it was authored.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/FillBar.hpp"

using namespace Engine;

namespace {

TEST(FillBarTest, TheBarShortensTowardsItsLeftEndAndHoldsItsFillInRange) {
    Runtime rt;
    GameObject& parent = rt.GetScene().CreateGameObject("Board");
    GameObject& obj = rt.GetScene().CreateGameObject("Fill", &parent.transform());
    obj.transform().SetLocalPosition(Vector3(1.0f, 2.0f, -0.1f));
    obj.transform().SetLocalScale(Vector3(2.0f, 0.2f, 0.1f));   // the full bar spans x 0 .. 2
    obj.SetActive(false);
    FillBar& bar = obj.AddComponent<FillBar>();
    bar.SetFillAmount(0.25f);   // before its creation step: applied once it has measured the full bar
    obj.SetActive(true);

    struct Case {
        float fill, shown, length, centre;
    };
    const Case cases[] = {{0.25f, 0.25f, 0.5f, 0.25f}, {1.0f, 1.0f, 2.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
                          {1.5f, 1.0f, 2.0f, 1.0f}, {-1.0f, 0.0f, 0.0f, 0.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        if (!first) bar.SetFillAmount(c.fill);
        first = false;
        EXPECT_FLOAT_EQ(bar.FillAmount(), c.shown);
        EXPECT_FLOAT_EQ(obj.transform().LocalScale().x, c.length);
        EXPECT_FLOAT_EQ(obj.transform().LocalScale().y, 0.2f);
        EXPECT_FLOAT_EQ(obj.transform().LocalPosition().x, c.centre);
        EXPECT_FLOAT_EQ(obj.transform().LocalPosition().y, 2.0f);
    }
}

}  // namespace
