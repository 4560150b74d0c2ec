/*
 * Pins down the static registry OrvaneObjectHelper, which finds objects by key type and instance
 * id, the OrvaneObjectListTracker that follows one key, and the IdIndex behind the lookups.
 * Objects enter with AddObj and leave with RemoveObj; a tracker starts from the registered objects
 * and applies later changes when CurrentList is read. Registration and liveness are separate
 * matters: a destroyed object must read as gone even if RemoveObj was not called for it. The
 * registry outlives a single test, so the fixture clears it before and after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/services/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "framework/helpers/OrvaneObjectListTracker.hpp"

using namespace Engine;
using OrvaneCore::Helpers::IOrvaneObject;
using OrvaneCore::Helpers::OrvaneObjectHelper;
using OrvaneCore::Helpers::OrvaneObjectListTracker;

namespace {

// An extra interface key, as raycastable items register under their interface rather than their class.
class ITouchable : public IOrvaneObject {};

// Registers under its own type and under ITouchable while enabled, the way game components do.
class Registered : public Component, public ITouchable {
public:
    // Reports the id of the game object, not of the component, so tests look these up by
    // gameObject().GetInstanceID().
    InstanceId InstanceID() const override { return _id; }
    void SetInstanceID(InstanceId id) override { _id = id; }
    // The id has to be in place before OnEnable, which registers the object under it.
    void Awake() override { _id = gameObject().GetInstanceID(); }
    void OnEnable() override {
        // One object under two keys makes two independent entries, so OnDisable must remove both;
        // a single removal would leave the other key still finding a disabled object.
        OrvaneObjectHelper::AddObj<Registered>(*this);
        OrvaneObjectHelper::AddObj<ITouchable>(*this);
    }
    void OnDisable() override {
        OrvaneObjectHelper::RemoveObj<Registered>(*this);
        OrvaneObjectHelper::RemoveObj<ITouchable>(*this);
    }

private:
    InstanceId _id = 0;
};

// Registered by hand and never unregistered: only its liveness tells the registry it is gone.
class Forgetful : public Component, public IOrvaneObject {
public:
    // Uses the component's own id, unlike Registered, so lookups go by f.InstanceID().
    InstanceId InstanceID() const override { return GetInstanceID(); }
    void SetInstanceID(InstanceId) override {}
};

// Not an engine object.
class Plain : public IOrvaneObject {
public:
    // A fixed number, as there is no engine object behind this class to supply an id.
    InstanceId InstanceID() const override { return 424242; }
    void SetInstanceID(InstanceId) override {}
};

class OrvaneObjectHelperTest : public ::testing::Test {
protected:
    void SetUp() override { OrvaneObjectHelper::ClearAll(); }
    // Runs before rt is destroyed, so the static registry holds no entries for objects that go
    // down with the runtime.
    void TearDown() override { OrvaneObjectHelper::ClearAll(); }

    // The object is already registered when this returns: adding the component runs Awake and
    // OnEnable at once, with no frame step needed.
    Registered& Make(const char* name) { return rt.GetScene().CreateGameObject(name).AddComponent<Registered>(); }

    // Returns null whenever the registry reports failure, without relying on what it left in
    // `found`.
    template <class T>
    static T* Lookup(InstanceId id) {
        T* found = nullptr;
        return OrvaneObjectHelper::TryToGetObj<T>(id, found) ? found : nullptr;
    }
    // Gives -1 for a key the registry does not know and 0 for a known key with no live objects.
    // Several tests depend on that difference.
    template <class T>
    static int Count() {
        int n = -1;
        return OrvaneObjectHelper::TryToGetObjCount<T>(n) ? n : -1;
    }

    Runtime rt;
};

TEST_F(OrvaneObjectHelperTest, ObjectsRegisterWhileEnabledAndAreFoundByIdUnderEachKey) {
    Registered& a = Make("A");
    Registered& b = Make("B");
    const InstanceId idA = a.gameObject().GetInstanceID();
    const InstanceId idB = b.gameObject().GetInstanceID();

    EXPECT_EQ(Lookup<Registered>(idA), &a);
    EXPECT_EQ(Lookup<Registered>(idB), &b);
    // The cast matters because the ITouchable part of the object can sit at a different address
    // from the Registered object itself.
    EXPECT_EQ(Lookup<ITouchable>(idA), static_cast<ITouchable*>(&a));
    EXPECT_EQ(Lookup<Registered>(idA + idB + 1000), nullptr);
    EXPECT_EQ(Count<Registered>(), 2);

    a.gameObject().SetActive(false);
    EXPECT_EQ(Lookup<Registered>(idA), nullptr);
    EXPECT_EQ(Lookup<ITouchable>(idA), nullptr);
    // Only the disabled object left; B is still counted.
    EXPECT_EQ(Count<Registered>(), 1);
    a.gameObject().SetActive(true);
    EXPECT_EQ(Lookup<Registered>(idA), &a);

    std::vector<Registered*> list;
    ASSERT_TRUE(OrvaneObjectHelper::TryToGetObjList<Registered>(list));
    // Both lists are sorted by address, so this test does not depend on the order in which the
    // registry returns objects.
    std::sort(list.begin(), list.end());
    std::vector<Registered*> expected{&a, &b};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(list, expected);
}

TEST_F(OrvaneObjectHelperTest, TheKeyIsTheTypeArgumentAndAnUnusedKeyReportsNothing) {
    Forgetful& f = rt.GetScene().CreateGameObject("F").AddComponent<Forgetful>();
    OrvaneObjectHelper::AddObj<IOrvaneObject>(f);
    EXPECT_EQ(Lookup<IOrvaneObject>(f.InstanceID()), &f);
    EXPECT_EQ(Lookup<Forgetful>(f.InstanceID()), nullptr);  // its run-time type is not a key it used

    // The count starts at 7 and the list below starts with an element, which proves that a failed
    // query still resets its output.
    int n = 7;
    EXPECT_FALSE(OrvaneObjectHelper::TryToGetObjCount<Forgetful>(n));
    EXPECT_EQ(n, 0);
    std::vector<Forgetful*> list{&f};
    EXPECT_FALSE(OrvaneObjectHelper::TryToGetObjList<Forgetful>(list));
    EXPECT_TRUE(list.empty());

    // Once every object is gone the key stays known: count 0, and true.
    OrvaneObjectHelper::RemoveObj<IOrvaneObject>(f);
    EXPECT_EQ(Count<IOrvaneObject>(), 0);
}

TEST_F(OrvaneObjectHelperTest, EventsComeOncePerRealChangeAndRemovalIsAnnouncedWhileStillRegistered) {
    std::vector<std::tuple<char, std::type_index, InstanceId>> seen;
    bool stillThereDuringRemove = false;
    // Both callbacks capture locals by reference, so these subscriptions must not outlast the
    // test.
    auto onAdd = OrvaneObjectHelper::OnAddObject.Add(
        [&](std::type_index key, InstanceId id) { seen.emplace_back('+', key, id); });
    auto onRemove = OrvaneObjectHelper::OnRemoveObject.Add([&](std::type_index key, InstanceId id) {
        seen.emplace_back('-', key, id);
        Forgetful* f = nullptr;
        // Looks the object up from inside the event. If the entry were erased before the
        // announcement, this would come out false.
        stillThereDuringRemove = OrvaneObjectHelper::TryToGetObj<Forgetful>(id, f);
    });

    Forgetful& f = rt.GetScene().CreateGameObject("F").AddComponent<Forgetful>();
    const auto key = OrvaneObjectHelper::KeyOf<Forgetful>();
    OrvaneObjectHelper::AddObj<Forgetful>(f);
    OrvaneObjectHelper::AddObj<Forgetful>(f);     // twice: one event
    Forgetful& never = rt.GetScene().CreateGameObject("N").AddComponent<Forgetful>();
    OrvaneObjectHelper::RemoveObj<Forgetful>(never);  // never added: nothing
    OrvaneObjectHelper::RemoveObj<Forgetful>(f);
    OrvaneObjectHelper::RemoveObj<Forgetful>(f);  // already gone: nothing

    using Row = std::tuple<char, std::type_index, InstanceId>;
    // Five add and remove calls come down to two events, one for each call that changed something.
    EXPECT_EQ(seen, (std::vector<Row>{{'+', key, f.InstanceID()}, {'-', key, f.InstanceID()}}));
    EXPECT_TRUE(stillThereDuringRemove);
}

TEST_F(OrvaneObjectHelperTest, ADestroyedObjectReadsAsGoneEvenIfItNeverUnregistered) {
    Forgetful& f = rt.GetScene().CreateGameObject("F").AddComponent<Forgetful>();
    Forgetful& g = rt.GetScene().CreateGameObject("G").AddComponent<Forgetful>();
    OrvaneObjectHelper::AddObj<Forgetful>(f);
    OrvaneObjectHelper::AddObj<Forgetful>(g);
    // Saved now, because after the Step below f is freed and can no longer be asked for its id.
    const InstanceId idF = f.InstanceID();

    Scene::Destroy(&f.gameObject());
    // No frame has passed yet: destruction hides the object from lookups at once, not when its
    // memory is released.
    EXPECT_EQ(Lookup<Forgetful>(idF), nullptr);
    EXPECT_EQ(Count<Forgetful>(), 1);
    std::vector<Forgetful*> list;
    OrvaneObjectHelper::TryToGetObjList<Forgetful>(list);
    EXPECT_EQ(list, std::vector<Forgetful*>{&g});
    rt.Step(1.0f / 60);  // memory freed: the registry never touches it again
    EXPECT_EQ(Lookup<Forgetful>(idF), nullptr);
    EXPECT_EQ(Count<Forgetful>(), 1);
}

TEST_F(OrvaneObjectHelperTest, OnlyLiveEngineObjectsOfTheKeyTypeCanRegister) {
    LogCapture log;
    Plain plain;
    // Refused with an error, as an object that is no engine component offers no liveness to check.
    OrvaneObjectHelper::AddObj<IOrvaneObject>(plain);
    EXPECT_EQ(Lookup<IOrvaneObject>(plain.InstanceID()), nullptr);

    Forgetful& f = rt.GetScene().CreateGameObject("F").AddComponent<Forgetful>();
    // The mismatch between key and object compiles, so it has to be caught at run time.
    OrvaneObjectHelper::AddObj<Registered>(f);  // a Forgetful is no Registered
    EXPECT_EQ(Lookup<Registered>(f.InstanceID()), nullptr);
    // One error for the plain object and one for the wrong type. Counted before the dead object is
    // tried, so that case makes no demand on the log.
    EXPECT_EQ(log.Errors().size(), 2u);

    // Destroys only the component. With no Step afterwards its memory is still there, so f can be
    // passed on and asked for its id.
    Scene::Destroy(&f);
    OrvaneObjectHelper::AddObj<Forgetful>(f);  // dead objects do not come back
    EXPECT_EQ(Lookup<Forgetful>(f.InstanceID()), nullptr);
}

TEST_F(OrvaneObjectHelperTest, ClearAllForgetsEveryKeyWithoutRemoveEvents) {
    Registered& a = Make("A");
    int removes = 0;
    auto onRemove = OrvaneObjectHelper::OnRemoveObject.Add([&](std::type_index, InstanceId) { ++removes; });
    OrvaneObjectHelper::ClearAll();
    EXPECT_EQ(removes, 0);
    // Not 0 but -1: the keys themselves are forgotten, unlike after removing the last object of a
    // key.
    EXPECT_EQ(Count<Registered>(), -1);
    EXPECT_EQ(Count<ITouchable>(), -1);
    EXPECT_EQ(Lookup<Registered>(a.gameObject().GetInstanceID()), nullptr);
    a.gameObject().SetActive(false);  // its unregistering finds nothing
    EXPECT_EQ(removes, 0);
    a.gameObject().SetActive(true);
    // Enabling registers the object afresh, so a cleared registry fills up again without special
    // steps.
    EXPECT_EQ(Count<Registered>(), 1);
}

// ---- list tracker ----

TEST_F(OrvaneObjectHelperTest, TrackerStartsFromTheRegistryAndAppliesChangesWhenRead) {
    Registered& a = Make("A");
    // Built after A was registered, so A can only come from reading the registry, not from an add
    // event.
    OrvaneObjectListTracker<Registered> tracker;
    EXPECT_EQ(tracker.PureCurrentList(), std::vector<Registered*>{&a});

    Registered& b = Make("B");
    EXPECT_EQ(tracker.PureCurrentList(), std::vector<Registered*>{&a});  // pending until synced
    // CurrentList applies the waiting changes before it returns, while PureCurrentList above shows
    // the list as it last stood. New objects go to the end, so the order is compared here without
    // sorting.
    EXPECT_EQ(tracker.CurrentList(), (std::vector<Registered*>{&a, &b}));

    a.gameObject().SetActive(false);
    EXPECT_EQ(tracker.CurrentList(), std::vector<Registered*>{&b});

    // Added and removed between two reads: not listed. Removed and added back: listed once.
    Registered& c = Make("C");
    c.gameObject().SetActive(false);
    b.gameObject().SetActive(false);
    // By now c has been added and removed, and b removed and added, since the last read. Replaying
    // only the adds would list c and double b; replaying only the removals would lose b.
    b.gameObject().SetActive(true);
    EXPECT_EQ(tracker.CurrentList(), std::vector<Registered*>{&b});

    // Other keys are not its business.
    Forgetful& f = rt.GetScene().CreateGameObject("F").AddComponent<Forgetful>();
    OrvaneObjectHelper::AddObj<Forgetful>(f);
    EXPECT_EQ(tracker.CurrentList(), std::vector<Registered*>{&b});
    EXPECT_EQ(tracker.GetRandomItem(), &b);

    tracker.Dispose();
    Make("D");
    // Disposing stops the tracking but keeps the list: D does not show up and b stays.
    EXPECT_EQ(tracker.CurrentList(), std::vector<Registered*>{&b});
}

TEST_F(OrvaneObjectHelperTest, TrackerDropsDestroyedObjects) {
    Registered& a = Make("A");
    Registered& b = Make("B");
    OrvaneObjectListTracker<Registered> tracker;
    Scene::Destroy(&a.gameObject());  // unregisters while already dead to lookups
    EXPECT_EQ(tracker.CurrentList(), std::vector<Registered*>{&b});
    Scene::Destroy(&b.gameObject());
    // No CurrentList call comes between the destruction and this draw, so the draw itself must
    // notice that b is dead. With nothing left it gives null.
    EXPECT_EQ(tracker.GetRandomItem(), nullptr);
    rt.Step(1.0f / 60);
    EXPECT_TRUE(tracker.CurrentList().empty());
}

TEST_F(OrvaneObjectHelperTest, AfterClearAllTrackersKeepTheirListsButNeverADeadOrDoubledObject) {
    Registered& oldLevel = Make("OldLevelObject");
    Registered& survivor = Make("Survivor");
    OrvaneObjectListTracker<Registered> tracker;

    // Raises no remove events, so the tracker is not told that its objects have left the registry.
    OrvaneObjectHelper::ClearAll();
    EXPECT_EQ(tracker.CurrentList(), (std::vector<Registered*>{&oldLevel, &survivor}));  // no remove notices

    // The level load destroys the old level after clearing: the tracker must not hand it out.
    Scene::Destroy(&oldLevel.gameObject());
    // The registry was already cleared, so the old object's unregistering finds nothing and sends
    // no event. The tracker has to drop it by its liveness alone, even once its memory is freed.
    rt.Step(1.0f / 60);
    EXPECT_EQ(tracker.CurrentList(), std::vector<Registered*>{&survivor});

    // The survivor registers again with the next level: still listed once.
    survivor.gameObject().SetActive(false);
    // Disabling sent no remove event, as the entry was already cleared, but enabling sends an add
    // for an object the tracker still lists. Appending it blindly would list it twice.
    survivor.gameObject().SetActive(true);
    EXPECT_EQ(tracker.CurrentList(), std::vector<Registered*>{&survivor});
    // A single draw could miss a leftover entry by luck, so it is repeated.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(tracker.GetRandomItem(), &survivor);
}

// ---- the id index behind every lookup ----

TEST(OrvaneObjectHelperIdIndexTest, MatchesAReferenceMapThroughRandomInsertsAndErases) {
    using OrvaneCore::Helpers::Detail::IdIndex;
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 rng(12345);
    IdIndex index;
    std::unordered_map<InstanceId, uint32_t> reference;
    // Ids from a small range collide often, which exercises the shifting on erase.
    std::uniform_int_distribution<InstanceId> id(1, 3000);
    for (int step = 0; step < 40000; ++step) {
        const InstanceId k = id(rng);
        // About two steps in three try to insert and the rest erase, so the index fills up while
        // entries keep disappearing from it.
        if (rng() % 3 != 0) {
            // Insert is called only for ids that are absent, so this test settles nothing about
            // inserting a duplicate.
            if (!reference.count(k)) {
                // The step number is a new value each time, so an old entry left behind for a
                // re-inserted id would show up as a wrong value.
                index.Insert(k, static_cast<uint32_t>(step));
                reference[k] = static_cast<uint32_t>(step);
            }
        } else {
            // The id is often not present, so this also checks that erasing an absent id changes
            // nothing.
            index.Erase(k);
            reference.erase(k);
        }
        // Each scan covers the whole id range, absent ids included, which must give kNone.
        // Scanning at steps 0, 997 and so on up to 39880 makes 41 scans, where one per step would
        // cost 120 million lookups.
        if (step % 997 == 0) {
            for (InstanceId probe = 1; probe <= 3000; ++probe) {
                auto it = reference.find(probe);
                ASSERT_EQ(index.Find(probe), it == reference.end() ? IdIndex::kNone : it->second) << probe;
            }
        }
    }
    EXPECT_EQ(index.Size(), reference.size());
    index.Clear();
    // The reference map is not cleared, so its first key was in the index until just now. The
    // fallback to 1 avoids reading begin() of an empty map.
    EXPECT_EQ(index.Find(reference.empty() ? 1 : reference.begin()->first), IdIndex::kNone);
}

}  // namespace
