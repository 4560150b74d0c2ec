/*
 * Runs ObjectPool, PoolParent and TemplatePools against a real Runtime, using templates that the
 * fixture writes first. A pull takes an idle instance or makes a new one, activates it and passes
 * it a return action; calling that action or disabling the object brings it back. Since the test
 * component returns itself from OnDisable, a push that deactivates it re-enters the pool, and the
 * push counts depend on that being harmless. Pools built without an explicit parent look for the
 * scene's PoolParent, so the tests that use such pools add one beforehand unless its absence is
 * the point.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/content/Fields.hpp"
#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "framework/helpers/ObjectPool.hpp"
#include "framework/helpers/PoolParent.hpp"
#include "framework/helpers/TemplatePools.hpp"
#include "support/TestContent.hpp"

using namespace Engine;
using OrvaneCore::Essential::ObjectPooling::IPoolable;
using OrvaneCore::Essential::ObjectPooling::ObjectPool;
using OrvaneCore::Essential::ObjectPooling::PoolParent;
using OrvaneCore::Essential::ObjectPooling::TemplatePools;

namespace {

// A pooled shot; like the framework's example it gives itself back when it is disabled.
class PoolTestShot : public Component, public IPoolable<PoolTestShot> {
public:
    // Called again on each pull, so the counter shows how often this instance has been handed out,
    // not how many instances exist.
    void Initialize(std::function<void(PoolTestShot&)> returnAction) override {
        _return = std::move(returnAction);
        ++initializations;
    }
    void ReturnToPool() override {
        // The action is empty until the first Initialize, so an instance disabled before it was
        // ever pulled does nothing here.
        if (_return) _return(*this);
    }
    void OnDisable() override { ReturnToPool(); }

    int initializations = 0;

private:
    std::function<void(PoolTestShot&)> _return;
};
ORVANE_REGISTER_COMPONENT(PoolTestShot)

class ObjectPoolTest : public ::testing::Test {
protected:
    // The templates have to exist before a pool is built, as pools load them by name. The second
    // one has no components and serves the error case.
    void SetUp() override {
        content.Write("templates/PoolTestShot.json",
                      R"({"name": "Shot", "components": [{"type": "PoolTestShot"}]})");
        content.Write("templates/PoolTestEmpty.json", R"({"name": "Empty"})");
    }
    PoolParent& AddPoolParent() { return scene().CreateGameObject("Pool").AddComponent<PoolParent>(); }
    Scene& scene() { return rt.GetScene(); }

    // Declared before rt, so the content is set up before the runtime and outlives it.
    TestSupport::TempContent content;
    Runtime rt;
};

TEST_F(ObjectPoolTest, InstancesAreMadeUpFrontUnderThePoolParentAndInactive) {
    PoolParent& parent = AddPoolParent();
    ObjectPool<PoolTestShot> pool("PoolTestShot", 3);
    EXPECT_EQ(pool.PooledCount(), 3);
    // Fatal on a mismatch, because the loop below indexes exactly three children.
    ASSERT_EQ(parent.transform().ChildCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        GameObject& child = parent.transform().GetChild(i)->gameObject();
        EXPECT_FALSE(child.ActiveSelf());
        EXPECT_NE(child.GetComponent<PoolTestShot>(), nullptr);
    }
}

TEST_F(ObjectPoolTest, PullActivatesAndInitialisesAndReturnedInstancesAreReused) {
    AddPoolParent();
    std::vector<const char*> calls;
    ObjectPool<PoolTestShot> pool(
        TemplateRef<PoolTestShot>{"PoolTestShot"}, [&](PoolTestShot&) { calls.push_back("pull"); },
        [&](PoolTestShot&) { calls.push_back("push"); }, 2);

    PoolTestShot& a = pool.Pull();
    EXPECT_TRUE(a.gameObject().ActiveSelf());
    EXPECT_EQ(a.initializations, 1);
    EXPECT_EQ(pool.PooledCount(), 1);

    a.ReturnToPool();
    EXPECT_FALSE(a.gameObject().ActiveSelf());
    EXPECT_EQ(pool.PooledCount(), 2);
    EXPECT_EQ(&pool.Pull(), &a);  // last in, first out
    EXPECT_EQ(a.initializations, 2);
    // The two instances made up front caused no callback, and the return request sent from
    // OnDisable during the push added no second "push".
    EXPECT_EQ(calls, (std::vector<const char*>{"pull", "push", "pull"}));
}

TEST_F(ObjectPoolTest, AnInstanceItAlreadyHoldsIsRefusedSoItIsNeverHandedOutTwice) {
    AddPoolParent();
    int pushes = 0;
    // Starts with nothing pooled, so both pulls have to make an instance.
    ObjectPool<PoolTestShot> pool("PoolTestShot", nullptr, [&](PoolTestShot&) { ++pushes; }, 0);
    PoolTestShot& a = pool.Pull();
    PoolTestShot& b = pool.Pull();
    ASSERT_NE(&a, &b);

    // Push deactivates, which makes the shot return itself again from OnDisable: one push only.
    pool.Push(a);
    // This push and the return after it both meet an instance that is already idle; neither may
    // change the count or run the push callback.
    pool.Push(a);
    a.ReturnToPool();
    EXPECT_EQ(pool.PooledCount(), 1);
    EXPECT_EQ(pushes, 1);

    // One idle instance and two new ones. The set would collapse a repeated pointer, so a size of
    // 3 proves they are distinct.
    std::set<PoolTestShot*> handedOut{&pool.Pull(), &pool.Pull(), &pool.Pull()};
    EXPECT_EQ(handedOut.size(), 3u);
    EXPECT_TRUE(handedOut.count(&a));
}

TEST_F(ObjectPoolTest, AnEmptyPoolMakesANewInstanceAndPlacesIt) {
    AddPoolParent();
    ObjectPool<PoolTestShot> pool("PoolTestShot", 0);
    const Vector3 at{1, 2, 3};
    PoolTestShot& s = pool.Pull(at, Math::Euler(0, 90, 0), Vector3{2, 2, 2});
    EXPECT_NEAR(Math::Distance(s.transform().Position(), at), 0.0f, 1e-5f);
    EXPECT_NEAR(Math::Angle(s.transform().Rotation(), Math::Euler(0, 90, 0)), 0.0f, 1e-3f);
    EXPECT_EQ(s.transform().LocalScale(), (Vector3{2, 2, 2}));
    // The pool is empty again after the pull above, so this makes another instance, which must
    // hang under the PoolParent as well.
    EXPECT_EQ(&pool.PullSceneObject().transform().Parent()->gameObject(), &PoolParent::Instance()->gameObject());
}

TEST_F(ObjectPoolTest, ADestroyedIdleInstanceIsSkipped) {
    // The flag affects only the logging: the dead instance is skipped in both passes, but false
    // expects one warning and true expects none.
    for (bool destroyable : {true, false}) {
        SCOPED_TRACE(destroyable);
        LogCapture log;
        AddPoolParent();
        ObjectPool<PoolTestShot> pool("PoolTestShot", 2, nullptr, destroyable);
        PoolTestShot& first = pool.Pull();
        first.ReturnToPool();
        Scene::Destroy(&first.gameObject());  // someone else destroys the idle one on top of the stack
        PoolTestShot& next = pool.Pull();
        EXPECT_NE(&next, &first);
        EXPECT_TRUE(next.IsAlive());
        // Two were pooled. The pull dropped the dead one on top and handed out the other, which
        // leaves none.
        EXPECT_EQ(pool.PooledCount(), 0);
        EXPECT_EQ(log.Warnings().size(), destroyable ? 0u : 1u);
    }
}

TEST_F(ObjectPoolTest, AnExplicitParentWinsAndWithoutAnyParentInstancesGoToTheRoot) {
    GameObject& holder = scene().CreateGameObject("Holder");
    AddPoolParent();
    ObjectPool<PoolTestShot> own("PoolTestShot", 1, &holder.transform());
    EXPECT_EQ(holder.transform().ChildCount(), 1u);

    Runtime other;  // a scene without a pool parent
    // The pool below is built and pulled while this scene is current, so the PoolParent in the
    // fixture's scene is not found.
    Scene::SetCurrent(&other.GetScene());
    ObjectPool<PoolTestShot> loose("PoolTestShot", 1);
    EXPECT_EQ(loose.Pull().transform().Parent(), nullptr);
    // Switches back before `other` is destroyed, so the current scene does not point at a dead
    // one.
    Scene::SetCurrent(&scene());
}

TEST_F(ObjectPoolTest, AnInstanceOutlivingItsPoolCanStillBeReturned) {
    AddPoolParent();
    // The optional lets the pool end in the middle of the test while the shot it made lives on.
    std::optional<ObjectPool<PoolTestShot>> pool;
    pool.emplace("PoolTestShot", 1);
    PoolTestShot& s = pool->Pull();
    pool.reset();
    s.ReturnToPool();  // no pool left: the shot is simply retired
    EXPECT_FALSE(s.gameObject().ActiveSelf());
}

TEST_F(ObjectPoolTest, ATemplateWithoutThePooledComponentIsAContentError) {
    AddPoolParent();
    // Prefilling one instance makes the constructor itself fail, whether the component or the
    // whole template is absent.
    EXPECT_THROW(ObjectPool<PoolTestShot>("PoolTestEmpty", 1), ContentError);
    EXPECT_THROW(ObjectPool<PoolTestShot>("NoSuchTemplate", 1), ContentError);
    // Gives deferred destruction a frame to finish before the children are counted.
    rt.Step(1.0f / 60);
    EXPECT_EQ(PoolParent::Instance()->transform().ChildCount(), 0u);  // nothing half-made is left behind
}

TEST_F(ObjectPoolTest, PoolParentIsFoundAgainAfterTheCachedOneIsGone) {
    PoolParent& first = AddPoolParent();
    // Asking once before the destruction means that any remembered result is stale by the next
    // call.
    EXPECT_EQ(PoolParent::Instance(), &first);
    Scene::Destroy(&first.gameObject());
    EXPECT_EQ(PoolParent::Instance(), nullptr);
    PoolParent& second = AddPoolParent();
    EXPECT_EQ(PoolParent::Instance(), &second);
}

// An owner's pools: one per template, made on first ask under the owner; idle instances that went with the
// owner's object are skipped without a word.
TEST_F(ObjectPoolTest, TemplatePoolsKeepOnePoolPerTemplateUnderTheirOwner) {
    content.Write("templates/PoolTestShot2.json", R"({"name": "Shot2", "components": [{"type": "PoolTestShot"}]})");
    GameObject& owner = scene().CreateGameObject("Owner");
    TemplatePools pools(&owner.transform());
    PoolTestShot& a = pools.Pull<PoolTestShot>("PoolTestShot");
    EXPECT_EQ(a.transform().Parent(), &owner.transform());
    a.ReturnToPool();
    // Both templates carry the same component type, so pools told apart by type alone would hand
    // out the idle `a` here.
    PoolTestShot& b = pools.Pull<PoolTestShot>("PoolTestShot2");
    EXPECT_NE(&b, &a) << "an idle instance of one template never stands in for another";
    EXPECT_EQ(&pools.Pull<PoolTestShot>("PoolTestShot"), &a);
    a.ReturnToPool();

    LogCapture log;
    GameObject& other = scene().CreateGameObject("Other");
    // The new parent is set before the old owner dies, so the pull below has a live object to put
    // its replacement under.
    pools.SetParent(&other.transform());
    Scene::Destroy(&owner);   // takes the idle shot along
    PoolTestShot& c = pools.Pull<PoolTestShot>("PoolTestShot");
    EXPECT_TRUE(c.IsAlive());
    EXPECT_NE(&c, &a);
    EXPECT_TRUE(log.Warnings().empty());
}

}  // namespace
