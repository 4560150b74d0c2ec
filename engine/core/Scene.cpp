/*
 * Owns a tree of game objects and runs the lives of their components, from Awake to the freeing of
 * memory, along with their per-frame hooks and routines. New trees are linked in, registered and
 * then activated, which calls Awake and OnEnable at once and queues Start for RunPendingStarts.
 * Destroy marks things dead and calls their last hooks straight away, but the memory stays until
 * FreeDead, so that walks in progress keep valid pointers. Scene loads asked for during a frame
 * likewise wait for EndOfFrame. Hooks can call back into nearly all of this, which is why flags
 * are set before a hook is invoked and loops go by index or over copies.
 */
#include "engine/core/Scene.hpp"

#include <algorithm>
#include <functional>
#include <mutex>
#include <typeindex>

#include "engine/core/Component.hpp"
#include "engine/content/Content.hpp"
#include "engine/core/Hooks.hpp"
#include "engine/services/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace Engine {

namespace {
Scene* g_current = nullptr;
}

// One started routine and its bookkeeping. A coroutine must not be destroyed while it executes, so
// a stop that arrives while `running` is set only raises `stopRequested`, and whoever called
// Advance ends it afterwards. A null `root` marks an ended entry that waits to be swept by
// ResumeRoutines.
struct Scene::RoutineEntry {
    RoutineId id;
    Ref<Component> owner;
    Routine::Handle root;
    bool running = false;
    bool stopRequested = false;
};

Scene::Scene() {
    // Only the first scene makes itself current; a later one has to be chosen with SetCurrent.
    if (!g_current) g_current = this;
}

Scene::~Scene() {
    ClearAll();
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }
void Scene::SetCurrent(Scene* scene) { g_current = scene; }

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    return Adopt(std::move(obj), parent);
}

GameObject& Scene::Instantiate(std::string_view templateName, Transform* parent) {
    auto tree = Content::BuildTemplate(*this, templateName);
    return Adopt(std::move(tree), parent);
}

GameObject& Scene::Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    return Adopt(Content::BuildTemplate(*this, templateName), parent, &position, &rotation);
}

// Rethrows a failed build as one error that starts with the place naming the template, followed by
// the inner errors indented by two spaces, so that nested templates read as a trail.
std::unique_ptr<GameObject> Scene::BuildNamedTemplate(const std::string& name, const std::string& namedAt) {
    try {
        return Content::BuildTemplate(*this, name);
    } catch (const ContentError& e) {
        std::vector<std::string> errors{namedAt + ": broken reference: template '" + name + "' could not be built"};
        for (const auto& inner : e.Errors()) errors.push_back("  " + inner);
        throw ContentError(std::move(errors));
    }
}

void Scene::ThrowRootLacks(const std::string& name, const std::string& namedAt, const std::type_info& wanted) {
    throw ContentError({namedAt + ": template '" + name + "' has no " + DemangledName(wanted) + " on its root object"});
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> root, Transform* parent, const Vector3* worldPosition,
                         const Quaternion* worldRotation) {
    GameObject& obj = *root;
    // A missing or dead parent puts the object among the roots. The link is set before the active
    // state is worked out, since that depends on the parent.
    if (parent && parent->gameObject().IsAlive()) {
        obj.transform()._parent = parent;
        parent->_children.push_back(std::move(root));
        obj.RefreshActiveInHierarchy(parent->gameObject().ActiveInHierarchy());
    } else {
        _roots.push_back(std::move(root));
        obj.RefreshActiveInHierarchy(true);
    }
    obj.transform().MarkDirty();
    // Placed before the hooks run, as if it had been created there.
    if (worldPosition) obj.transform().SetPosition(*worldPosition);
    if (worldRotation) obj.transform().SetRotation(*worldRotation);
    // The whole tree is registered before the first hook runs, so an Awake can already find
    // components further down the tree.
    Register(obj);
    Activate(obj);
    return obj;
}

// Goes depth first, so an object's components get lower order numbers than those of its children;
// the per-frame hooks later run in that order.
void Scene::Register(GameObject& obj) {
    obj._registered = true;
    for (auto& c : obj._components) {
        if (!c->_registered) {
            c->_registered = true;
            Enlist(*c);
        }
    }
    for (auto& child : obj.transform()._children) Register(*child);
}

// Enters a component in the scene's lists. Order numbers only grow, so appending keeps
// `_components` and the hook lists sorted by creation.
void Scene::Enlist(Component& c) {
    _components.push_back(&c);
    c._order = _nextOrder++;
    // One byte shared by all components of the same type: a bit set in it later takes the whole
    // type off that hook, as WantsHook reads it through this pointer.
    c._baseHooks = &_baseHooksOfType.try_emplace(&typeid(c), uint8_t{0}).first->second;
    // Listed at once, as it is made: a tree built inactive leaves at the next walk.
    for (int l = 0; l < 3; ++l) {
        const auto bit = static_cast<uint8_t>(1u << l);
        if (*c._baseHooks & bit) continue;
        c._listed |= bit;
        _hooks[l].list.push_back(&c);
    }
    if (_kindListsBuilt == 0) return;
    // The kinds that apply to a type are worked out once and kept until another kind list is
    // built, which shows as a changed `_kindListsBuilt`. If kinds 0 and 2 are built and the type
    // passes only the test of 2, `lists` holds just 2.
    TypeKinds& kinds = _kindsOfType[&typeid(c)];
    if (kinds.listsAt != _kindListsBuilt) {
        kinds.lists.clear();
        for (size_t k = 0; k < _kinds.size(); ++k)
            if (_kinds[k].built && IsKind(c, kinds.known, k)) kinds.lists.push_back(static_cast<uint32_t>(k));
        kinds.listsAt = _kindListsBuilt;
    }
    for (uint32_t k : kinds.lists) _kinds[k].list.push_back(&c);
}

// ---- kinds ----

namespace {
struct KindEntry {
    std::type_index type;
    bool (*test)(const Component&);
};
// Guards g_kindEntries, which all scenes share. KindTestOf copies the function pointer out under
// the lock, so the test itself runs without it.
std::mutex g_kindLock;
std::vector<KindEntry> g_kindEntries;   // by kind number

bool (*KindTestOf(size_t kind))(const Component&) {
    std::lock_guard lock(g_kindLock);
    return g_kindEntries[kind].test;
}
}  // namespace

// Each instantiation of KindList asks once; one kind asked from two libraries gets one number.
int Scene::RegisterKind(const std::type_info& kind, bool (*test)(const Component&)) {
    std::lock_guard lock(g_kindLock);
    const std::type_index type(kind);
    for (size_t i = 0; i < g_kindEntries.size(); ++i)
        if (g_kindEntries[i].type == type) return static_cast<int>(i);
    // Entries are only appended, so a number once given stays valid as an index into each scene's
    // `_kinds`.
    g_kindEntries.push_back({type, test});
    return static_cast<int>(g_kindEntries.size() - 1);
}

// Answers per type and kind: -1 is not asked yet, 0 is no, 1 is yes. Asking for kind 3 when
// `known` has one entry grows it to four, and only the answer for 3 is then filled in.
bool Scene::IsKind(const Component& c, std::vector<int8_t>& known, size_t kind) {
    if (known.size() <= kind) known.resize(kind + 1, -1);
    if (known[kind] < 0) known[kind] = KindTestOf(kind)(c) ? 1 : 0;
    return known[kind] == 1;
}

// Built by a full walk on the first request; after that Enlist appends to it and FreeDead removes
// the dead. It can hold inactive components and, until FreeDead, dead ones. Creating a component
// may grow this same vector, so iterators into it do not last across that.
const std::vector<Component*>& Scene::KindListOf(int kind) const {
    const size_t k = static_cast<size_t>(kind);
    if (_kinds.size() <= k) _kinds.resize(k + 1);
    KindIndex& index = _kinds[k];
    if (!index.built) {
        index.built = true;
        ++_kindListsBuilt;
        for (Component* c : _components)
            if (IsKind(*c, KnownKinds(*c), k)) index.list.push_back(c);
    }
    return index.list;
}

// The component's own enabled flag does not count: a disabled component on an active object is
// still findable.
bool Scene::IsFindable(const Component* c) {
    return c->IsAlive() && c->_gameObject->ActiveInHierarchy();
}

// ---- lifecycle ----

void Scene::Activate(GameObject& obj) {
    if (!obj.ActiveInHierarchy() || !obj.IsAlive()) return;
    // Index loop: hooks may add components to this object.
    for (size_t i = 0; i < obj._components.size(); ++i) {
        // Taken as a raw pointer because a hook that adds components can move the unique_ptrs,
        // while the component itself stays where it is.
        Component* c = obj._components[i].get();
        if (!c->IsAlive() || !c->_registered) continue;
        if (!c->_awoken) {
            // Set before the call, so that a hook leading back here cannot awaken the component
            // twice.
            c->_awoken = true;
            Hooks::Invoke(*c, "Awake", [c] { c->Awake(); });
        }
        if (!obj.ActiveInHierarchy() || !obj.IsAlive()) return;  // Awake may deactivate or destroy it
        // Tested again after Awake, which may have disabled or destroyed this component, or had it
        // enabled already through OnEnabledChanged.
        if (c->IsAlive() && c->_enabled && !c->_enabledCalled) {
            c->_enabledCalled = true;
            obj.scene().Relist(*c);
            // Start comes once in a lifetime, so a component that is enabled again after its Start
            // is not queued.
            if (!c->_started) obj.scene()._pendingStart.emplace_back(c);
            Hooks::Invoke(*c, "OnEnable", [c] { c->OnEnable(); });
        }
    }
    auto& children = obj.transform()._children;
    for (size_t i = 0; i < children.size(); ++i) Activate(*children[i]);
}

// Calls OnDisable only where OnEnable was called, which keeps the two paired. It does not ask
// whether the component is alive, because Destroy marks the tree dead first and still relies on
// this for the OnDisable calls.
void Scene::Deactivate(GameObject& obj) {
    for (size_t i = 0; i < obj._components.size(); ++i) {
        Component* c = obj._components[i].get();
        if (c->_enabledCalled) {
            c->_enabledCalled = false;
            obj.scene().StopRoutinesOf(*c);
            Hooks::Invoke(*c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
    auto& children = obj.transform()._children;
    for (size_t i = 0; i < children.size(); ++i) Deactivate(*children[i]);
}

// Hooks follow the state in the hierarchy, not the object's own flag: switching an object on or
// off under an inactive parent calls none.
void Scene::OnActiveChanged(GameObject& obj) {
    bool parentActive = !obj.transform().Parent() || obj.transform().Parent()->gameObject().ActiveInHierarchy();
    bool wasActive = obj.ActiveInHierarchy();
    obj.RefreshActiveInHierarchy(parentActive);
    if (wasActive == obj.ActiveInHierarchy()) return;
    if (obj.ActiveInHierarchy())
        Activate(obj);
    else
        Deactivate(obj);
}

void Scene::OnComponentAdded(GameObject& obj, Component& c) {
    // Components added while a template is being built wait for the template's own activation.
    if (!obj._registered) return;
    // From here the component goes through the same steps as in Activate, but alone. On an
    // inactive object it is only listed, and Awake waits until the object is activated.
    c._registered = true;
    Enlist(c);
    if (!obj.ActiveInHierarchy()) return;
    c._awoken = true;
    Hooks::Invoke(c, "Awake", [&c] { c.Awake(); });
    if (c.IsAlive() && c._enabled && obj.ActiveInHierarchy() && !c._enabledCalled) {
        c._enabledCalled = true;
        Relist(c);
        _pendingStart.emplace_back(&c);
        Hooks::Invoke(c, "OnEnable", [&c] { c.OnEnable(); });
    }
}

void Scene::OnEnabledChanged(Component& c) {
    GameObject& obj = c.gameObject();
    if (!c._registered || !obj.ActiveInHierarchy() || !c.IsAlive()) return;
    // Reached when the Awake of another component switches this one before Activate has come to
    // it. It awakens here, and Activate then finds `_awoken` set and does not repeat the call.
    if (!c._awoken) {
        c._awoken = true;
        Hooks::Invoke(c, "Awake", [&c] { c.Awake(); });
    }
    if (c._enabled && !c._enabledCalled) {
        c._enabledCalled = true;
        Relist(c);
        if (!c._started) _pendingStart.emplace_back(&c);
        Hooks::Invoke(c, "OnEnable", [&c] { c.OnEnable(); });
    } else if (!c._enabled && c._enabledCalled) {
        c._enabledCalled = false;
        StopRoutinesOf(c);
        Hooks::Invoke(c, "OnDisable", [&c] { c.OnDisable(); });
    }
}

// ---- destruction ----

void Scene::MarkTreeDead(GameObject& obj) {
    // The flags go over the whole tree before a hook runs, so a Destroy called by those hooks on a
    // part of the same tree returns at once.
    obj.MarkDead();
    for (auto& c : obj._components) c->MarkDead();
    for (auto& child : obj.transform()._children) MarkTreeDead(*child);
}

// OnDestroy goes only to components that had their Awake, and clearing the flag keeps it to one
// call. Routines are stopped here too, because Deactivate passes over components whose OnEnable
// was never called.
void Scene::RunDestroyHooks(GameObject& obj) {
    for (size_t i = 0; i < obj._components.size(); ++i) {
        Component* c = obj._components[i].get();
        obj.scene().StopRoutinesOf(*c);
        if (c->_awoken) {
            c->_awoken = false;
            Hooks::Invoke(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    for (size_t i = 0; i < obj.transform()._children.size(); ++i) RunDestroyHooks(*obj.transform()._children[i]);
}

// Ends a single component while its object lives on: OnDisable, then OnDestroy, each only if its
// counterpart was called. FreeDead takes it out of the object later.
void Scene::DestroyComponent(Component& c) {
    Scene& scene = c.gameObject().scene();
    c.MarkDead();
    scene.StopRoutinesOf(c);
    if (c._enabledCalled) {
        c._enabledCalled = false;
        Hooks::Invoke(c, "OnDisable", [&c] { c.OnDisable(); });
    }
    if (c._awoken) {
        c._awoken = false;
        Hooks::Invoke(c, "OnDestroy", [&c] { c.OnDestroy(); });
    }
    scene._deadComponents.push_back(&c);
}

// A part on the owner itself goes alone, since destroying its object would take the owner too; a
// part on another object takes that object with it.
void Scene::DestroyPartOf(const GameObject& owner, Component* part) {
    if (!part) return;
    if (&part->gameObject() == &owner) Destroy(part);
    else Destroy(&part->gameObject());
}

void Scene::Destroy(Object* obj, float delaySeconds) {
    if (!obj || !obj->IsAlive()) return;
    auto* go = dynamic_cast<GameObject*>(obj);
    auto* comp = go ? nullptr : dynamic_cast<Component*>(obj);
    if (!go && !comp) {
        Log::Warning("Destroy: '" + obj->Name() + "' is not a scene object");
        return;
    }
    // A Transform cannot leave its object, so destroying one destroys the object.
    if (comp && dynamic_cast<Transform*>(comp)) {
        go = &comp->gameObject();
        comp = nullptr;
    }
    Scene& scene = go ? go->scene() : comp->gameObject().scene();
    if (delaySeconds > 0.0f) {
        // The target stays alive and active until then. With the clock at 10 and a delay of 2.5 it
        // goes in the first EndOfFrame at 12.5 or later; the Ref lets that step notice a target
        // that died earlier.
        scene._delayed.push_back({Ref<Object>(obj), Time::CurrentTime() + delaySeconds});
        return;
    }
    if (comp) {
        DestroyComponent(*comp);
        return;
    }
    // The order matters: all OnDisable calls of the tree come before its first OnDestroy, and the
    // object stays linked in the tree until FreeDead, so hooks can still reach parents and
    // children.
    MarkTreeDead(*go);
    Deactivate(*go);
    RunDestroyHooks(*go);
    scene._deadObjects.push_back(go);
}

// Hands back ownership and clears the parent link, with the siblings' order kept. Returns null
// when the object is in no list of this scene, such as a tree not yet adopted.
std::unique_ptr<GameObject> Scene::Detach(GameObject& obj) {
    auto& list = obj.transform()._parent ? obj.transform()._parent->_children : _roots;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &obj) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
            owned->transform()._parent = nullptr;
            return owned;
        }
    }
    return nullptr;
}

// One sweep per list the objects leave, with a sorted look-up of the leavers, instead of a search and an
// erase per object: a level torn down piece by piece would otherwise cost the square of its size. What stays
// keeps its order, and the leavers come back in the order given, so memory goes in destroy order.
std::vector<std::unique_ptr<GameObject>> Scene::DetachAll(const std::vector<GameObject*>& objects) {
    // `order` is the place in the given list, which sorting by address would otherwise lose; it
    // picks the slot in `owned`.
    struct Leaver {
        const GameObject* obj;
        size_t order;
    };
    // std::less gives a total order even for unrelated pointers, which the plain < operator does
    // not promise.
    auto byAddress = [](const Leaver& a, const Leaver& b) { return std::less<const GameObject*>()(a.obj, b.obj); };
    std::vector<Leaver> leavers;
    std::vector<Transform*> parents;
    leavers.reserve(objects.size());
    parents.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        leavers.push_back({objects[i], i});
        parents.push_back(objects[i]->transform()._parent);
    }
    std::sort(leavers.begin(), leavers.end(), byAddress);
    std::sort(parents.begin(), parents.end(), std::less<Transform*>());
    // Leaves each parent once, so its list is swept once. A null parent stands for the scene's
    // roots.
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());

    std::vector<std::unique_ptr<GameObject>> owned(objects.size());
    for (Transform* parent : parents) {
        auto& list = parent ? parent->_children : _roots;
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            auto it = std::lower_bound(leavers.begin(), leavers.end(), Leaver{list[i].get(), 0}, byAddress);
            if (it != leavers.end() && it->obj == list[i].get()) {
                list[i]->transform()._parent = nullptr;
                owned[it->order] = std::move(list[i]);
            } else {
                // Moves down into a place already emptied. With A B C D and B and D leaving, A
                // stays, C moves to index 1, `kept` ends at 2 and the two empty places at the end
                // are erased.
                if (kept != i) list[kept] = std::move(list[i]);
                ++kept;
            }
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
    }
    return owned;
}

void Scene::FreeDead() {
    if (_deadObjects.empty() && _deadComponents.empty()) return;
    // Unlist dead components before any memory goes. The kind lists together are about the size of the
    // components' own list, so sweeping them all costs no more than working out which ones to sweep.
    std::erase_if(_components, [](Component* c) { return !c->IsAlive(); });
    for (auto& kind : _kinds) std::erase_if(kind.list, [](Component* c) { return !c->IsAlive(); });
    for (HookList& h : _hooks) {
        std::erase_if(h.list, [](Component* c) { return !c->IsAlive(); });
        std::erase_if(h.woken, [](Component* c) { return !c->IsAlive(); });
    }
    // Refs to dead components read as empty.
    std::erase_if(_pendingStart, [](const Ref<Component>& r) { return !r; });

    // Needs the whole parent chain in memory, so the filtering below comes before anything is
    // freed. If a child and then its parent are destroyed in one frame, both are listed, and only
    // the parent may be detached and freed.
    auto hasDeadAncestor = [](const GameObject* o) {
        for (Transform* p = o->transform().Parent(); p; p = p->Parent())
            if (!p->gameObject().IsAlive()) return true;
        return false;
    };
    // Worked on as local lists, because destructors may add to the members during the loops below.
    // The clear() calls make sure the moved-from vectors are empty.
    auto deadObjects = std::move(_deadObjects);
    auto deadComponents = std::move(_deadComponents);
    _deadObjects.clear();
    _deadComponents.clear();
    // Objects under a dead object go with it; components of dead objects go with their object.
    std::erase_if(deadObjects, hasDeadAncestor);
    std::erase_if(deadComponents, [](Component* c) { return !c->gameObject().IsAlive(); });

    for (Component* c : deadComponents) {
        auto& list = c->gameObject()._components;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        if (it != list.end()) {
            // Taken out of the list before it is freed, so that the destructor finds the object's
            // list whole and without this component.
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
        }
    }
    // Destructors may destroy further objects; they join the next frame's list.
    for (auto& owned : DetachAll(deadObjects)) owned.reset();
}

void Scene::EndOfFrame() {
    if (!_delayed.empty()) {
        double now = Time::CurrentTime();
        // Collected first and destroyed after the sweep, because the hooks called by Destroy may
        // add to `_delayed` while it is being walked.
        std::vector<DelayedDestroy> due;
        std::erase_if(_delayed, [&](const DelayedDestroy& d) {
            if (!d.target) return true;
            if (d.due <= now) {
                due.push_back(d);
                return true;
            }
            return false;
        });
        for (auto& d : due) Destroy(d.target.Get());
    }
    // Comes after the delayed destroys, so their memory goes in this same frame.
    FreeDead();
    if (!_pendingScene.empty()) {
        // Emptied before the build, so that a LoadScene called from the new scene's hooks is kept
        // for the next EndOfFrame.
        std::string name = std::exchange(_pendingScene, std::string());
        BuildScene(name);
    }
}

void Scene::ClearAll() {
    _pendingScene.clear();
    // OnDestroy hooks may create new roots, so the teardown repeats, but at most four times in
    // case they keep doing so. Roots left after that are dropped without a call to Destroy.
    for (int pass = 0; pass < 4 && !_roots.empty(); ++pass) {
        std::vector<GameObject*> roots;
        for (auto& r : _roots) roots.push_back(r.get());
        for (GameObject* r : roots) Destroy(r);
        FreeDead();
    }
    _roots.clear();
    _components.clear();
    for (auto& kind : _kinds) kind.list.clear();
    for (HookList& h : _hooks) {
        h.list.clear();
        h.woken.clear();
    }
    _pendingStart.clear();
    _delayed.clear();
    // Frames still held are destroyed directly, as the owners that would have ended them are gone.
    for (auto& r : _routines)
        if (r->root) r->root.destroy();
    _routines.clear();
    _routinesByOwner.clear();
}

// Counts inactive objects too and leaves out dead ones that still wait for FreeDead.
size_t Scene::LiveObjectCount() const {
    size_t n = 0;
    auto count = [&](auto&& self, const GameObject& o) -> void {
        if (o.IsAlive()) ++n;
        for (auto& c : o.transform()._children) self(self, *c);
    };
    for (auto& r : _roots) count(count, *r);
    return n;
}

GameObject* Scene::FindGameObject(std::string_view path) const {
    // For "A/B/C" the root name is "A" and the rest "B/C". Roots may share a name, so when the
    // rest is not found under one of them the search goes on to the next.
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view();
    for (auto& r : _roots) {
        if (r->IsAlive() && r->Name() == first) {
            if (Transform* t = r->transform().Find(rest)) return &t->gameObject();
        }
    }
    return nullptr;
}

void Scene::DontDestroyOnLoad(GameObject& obj) {
    // The mark goes on the root because BuildScene tests only roots; the whole tree around the
    // object therefore survives a load.
    Transform* root = obj.transform().Root();
    root->gameObject()._persistent = true;
}

namespace {
// Grows with each successful Reparent in all scenes, so a caller can compare two readings to learn
// whether a tree was rearranged in between.
uint64_t g_parentChanges = 0;
}  // namespace

uint64_t Scene::ParentChanges() { return g_parentChanges; }

// Changes only the links and the counter, not the active state or the transform's dirty mark.
// `newParent` must not be the object itself or lie below it, or the tree would own itself. When it
// returns false nothing has changed.
bool Scene::Reparent(GameObject& obj, Transform* newParent) {
    std::unique_ptr<GameObject> owned = Detach(obj);
    if (!owned) return false;
    ++g_parentChanges;
    if (newParent) {
        owned->transform()._parent = newParent;
        newParent->_children.push_back(std::move(owned));
    } else {
        _roots.push_back(std::move(owned));
    }
    return true;
}

// ---- frame phases ----

void Scene::RunPendingStarts() {
    // A Start may create or enable components that queue their own, so this repeats until none are
    // left.
    while (!_pendingStart.empty()) {
        auto pending = std::move(_pendingStart);
        _pendingStart.clear();
        for (auto& ref : pending) {
            Component* c = ref.Get();
            // A component enabled, disabled and enabled again before its Start is queued twice,
            // and `_started` drops the second entry. One that is disabled now is dropped too; its
            // next enabling queues it again.
            if (!c || c->_started || !c->_enabledCalled) continue;
            c->_started = true;
            Hooks::Invoke(*c, "Start", [c] { c->Start(); });
        }
    }
}

// ---- per-frame hooks ----

inline bool Scene::WantsHook(const Component& c, int list) {
    const auto bit = static_cast<uint8_t>(1u << list);
    if (!c._enabledCalled || (*c._baseHooks & bit) || !c.IsAlive()) return false;
    // Sleep holds back only Update, which is list 0; FixedUpdate and LateUpdate go on.
    return list != 0 || !c._updatesAsleep;
}

// Puts a component back that RunHook has dropped from a list. It goes to `woken` and not to
// `list`, because its place may be in the middle; the `_listed` bit prevents a second entry.
void Scene::Relist(Component& c) {
    if (!c._registered) return;
    for (int l = 0; l < 3; ++l) {
        const auto bit = static_cast<uint8_t>(1u << l);
        if ((c._listed & bit) || !WantsHook(c, l)) continue;
        c._listed |= bit;
        _hooks[l].woken.push_back(&c);
        _hooks[l].wokenSorted = false;
    }
}

// The first component woken during the walk that comes after the one last reached and before `before`
// (the place of the next listed one), and still wants the hook; nullptr when none does.
Component* Scene::NextWoken(HookList& h, int list, uint64_t before) {
    if (!h.wokenSorted) {
        std::sort(h.woken.begin(), h.woken.end(), [](const Component* a, const Component* b) { return a->_order < b->_order; });
        h.wokenSorted = true;
    }
    // Components made since the walk began have numbers at or above the limit and so wait for the
    // next walk.
    before = std::min(before, h.limit);
    // Looks strictly after the last place reached. Say 2 and 9 are listed, and 1 and 5 wake while
    // 2 runs: 5 is found before 9, but 1 lies behind the cursor and waits for the next walk.
    auto it = std::upper_bound(h.woken.begin(), h.woken.end(), h.cursor,
                               [](uint64_t place, const Component* c) { return place < c->_order; });
    for (; it != h.woken.end() && (*it)->_order < before; ++it) {
        // Moves on even past a component that no longer wants the hook, so the next call does not
        // look at it again.
        h.cursor = (*it)->_order;
        if (WantsHook(**it, list)) return *it;
    }
    return nullptr;
}

void Scene::MergeWoken(HookList& h) {
    if (h.woken.empty()) return;
    const auto earlier = [](const Component* a, const Component* b) { return a->_order < b->_order; };
    if (!h.wokenSorted) std::sort(h.woken.begin(), h.woken.end(), earlier);
    h.wokenSorted = true;
    // When all woken ones come after the last listed one, appending is enough. Otherwise a list of
    // 3 and 8 with 5 woken becomes 3 8 5 and is merged to 3 5 8.
    const bool after = h.list.empty() || h.list.back()->_order < h.woken.front()->_order;
    // An index and not an iterator, because the insert may reallocate the list.
    const auto middle = static_cast<std::ptrdiff_t>(h.list.size());
    h.list.insert(h.list.end(), h.woken.begin(), h.woken.end());
    h.woken.clear();
    if (!after) std::inplace_merge(h.list.begin(), h.list.begin() + middle, h.list.end(), earlier);
}

// One per-frame hook over every started, enabled, live component that needs it, in creation order.
// Components listed during the walk wait for the next frame; one woken during the walk runs at its place if
// the walk has not passed it.
template <auto Hook, int List>
void Scene::RunHook(const char* name) {
    HookList& h = _hooks[List];
    MergeWoken(h);
    std::vector<Component*>& list = h.list;
    const size_t n = list.size();
    // The walk compacts the list as it goes: entries [kept, at) are the stale places of what moved down.
    // Components listed by the hooks meanwhile follow after n and keep their place; if a hook throws, the
    // list is still whole.
    size_t kept = 0, at = 0;
    h.cursor = 0;
    h.limit = _nextOrder;
    // Closes the gap on return and on a throw alike. Of five entries, if the second drops out and
    // the hook of the third throws, `kept` is 2 and `at` is 3: one stale place is erased and the
    // last two entries stay.
    struct Close {
        HookList& h;
        const size_t& kept;
        const size_t& at;
        ~Close() {
            h.list.erase(h.list.begin() + static_cast<std::ptrdiff_t>(kept), h.list.begin() + static_cast<std::ptrdiff_t>(at));
        }
    } close{h, kept, at};
    constexpr auto bit = static_cast<uint8_t>(1u << List);
    for (;;) {
        // A woken component runs first when its place lies before the next listed one. Past the
        // end of the list the limit takes over as the bound, so woken ones at the tail still run.
        Component* c = h.woken.empty() ? nullptr : NextWoken(h, List, at < n ? list[at]->_order : h.limit);
        if (!c) {
            if (at >= n) break;
            c = list[at++];
            h.cursor = c->_order;
            if (!WantsHook(*c, List)) {
                // Without clearing the bit, Relist would take the component for listed and never
                // bring it back.
                c->_listed &= static_cast<uint8_t>(~bit);
                continue;
            }
            list[kept++] = c;
        }
        // Enabled too late for this frame's RunPendingStarts: it keeps its place but gets no hook
        // before its Start.
        if (!c->_started) continue;
        Hooks::Invoke(*c, name, [c] { (c->*Hook)(); });
    }
}

// The numbers 0, 1 and 2 choose both the hook list and the bit in `_listed` and `_baseHooks`, so
// they must stay the same wherever those are used.
void Scene::RunFixedUpdate() { RunHook<&Component::FixedUpdate, 1>("FixedUpdate"); }
void Scene::RunUpdate() { RunHook<&Component::Update, 0>("Update"); }
void Scene::RunLateUpdate() { RunHook<&Component::LateUpdate, 2>("LateUpdate"); }

void Scene::SendApplicationFocus(bool focused) {
    // The size is read anew each time, so components added by a hook hear the message as well if
    // they are enabled.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (!c->_enabledCalled || !c->IsAlive()) continue;
        Hooks::Invoke(*c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
    }
}

void Scene::SendApplicationQuit() {
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        // Unlike the focus message, this one also reaches disabled and inactive components.
        if (!c->IsAlive()) continue;
        Hooks::Invoke(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
}

// ---- routines ----

namespace {
// Only the deepest nested routine holds a wait of its own; those above it are waiting for a child.
Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

// The fixed-step pass resumes only FixedUpdate waits and the frame pass all others. A routine
// whose stored frame is 10 is ready from frame 11 on. An empty condition counts as met, and a
// Child wait is left to Advance.
bool Ready(const Routine::promise_type& p, bool fixedStep) {
    switch (p.wait) {
        case RoutineWait::None: return !fixedStep;
        case RoutineWait::NextFrame: return !fixedStep && Time::FrameCount() > p.frame;
        case RoutineWait::Seconds: return !fixedStep && Time::CurrentTime() >= p.until;
        case RoutineWait::RealSeconds: return !fixedStep && Time::UnscaledTime() >= p.until;
        case RoutineWait::FixedUpdate: return fixedStep;
        case RoutineWait::Until: return !fixedStep && (!p.condition || p.condition());
        case RoutineWait::Child: return false;
    }
    return false;
}

// Resumes the innermost routine and unwinds finished children into their parents. True when the whole
// routine has finished.
bool Advance(Routine::Handle root) {
    Routine::Handle h = Innermost(root);
    h.promise().wait = RoutineWait::None;
    h.resume();
    // A finished child lets its parent go on in the same call, without losing a frame. If A awaits
    // B and B awaits C, the end of C resumes B, and should B finish as well, A follows.
    while (h.promise().done && h != root) {
        Routine::Handle parent = h.promise().parent;
        // Cleared before the parent runs on, because the child's frame is freed there and
        // Innermost would follow a dangling handle.
        parent.promise().child = nullptr;
        parent.promise().wait = RoutineWait::None;
        parent.resume();  // the parent's awaiter releases the finished child
        h = parent;
    }
    return root.promise().done;
}
}  // namespace

// Returns 0 when there is nothing left to stop: an empty routine, a dead or inactive owner, or a
// routine that finished before its first wait.
RoutineId Scene::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid() || !owner.IsAlive()) return 0;
    if (!owner.IsActiveAndEnabled()) {
        Log::Warning("Routine not started: '" + owner.gameObject().Name() + "' is inactive");
        return 0;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = _nextRoutineId++;
    entry->owner = Ref<Component>(&owner);
    entry->root = routine.Release();
    // The body may start more routines and make `_routines` grow; the entry itself does not move,
    // so this pointer stays good.
    RoutineEntry* e = entry.get();
    _routines.push_back(std::move(entry));
    _routinesByOwner.emplace(&owner, e);
    // Runs at once up to its first wait.
    e->running = true;
    bool finished = Advance(e->root);
    e->running = false;
    RoutineId id = e->id;
    // The routine may have stopped itself, or had its owner disabled, during that first run; the
    // stop is carried out now that its frame is suspended.
    if (finished || e->stopRequested) EndRoutine(*e);
    return finished ? 0 : id;
}

// The handle is taken first: destroying the frame runs its locals' destructors, which may stop routines.
void Scene::EndRoutine(RoutineEntry& entry) {
    Routine::Handle root = std::exchange(entry.root, nullptr);
    // Only the owner's address is needed as the key, and it must work for a dead owner too:
    // ResumeRoutines comes here when Get() has returned null.
    auto [first, last] = _routinesByOwner.equal_range(entry.owner.Unchecked());
    for (auto it = first; it != last; ++it) {
        if (it->second == &entry) {
            _routinesByOwner.erase(it);
            break;
        }
    }
    if (root) root.destroy();
}

// An id that has ended or was never given, 0 included, has no effect.
void Scene::StopRoutine(RoutineId id) {
    for (auto& e : _routines) {
        if (e->id != id || !e->root) continue;
        if (e->running)
            e->stopRequested = true;
        else
            EndRoutine(*e);
    }
}

// Every component of a destroyed or deactivated tree comes here, so this looks the owner up instead of
// walking every routine: a level whose pieces each run a routine would otherwise cost the square of its size.
void Scene::StopRoutinesOf(const Component& owner) {
    auto [first, last] = _routinesByOwner.equal_range(&owner);
    if (first == last) return;
    // Copied because EndRoutine erases from the map being looked up. The entries outlive their
    // frames, so after a destructor has stopped one of the others its null root is simply skipped.
    std::vector<RoutineEntry*> entries;
    for (auto it = first; it != last; ++it) entries.push_back(it->second);
    for (RoutineEntry* e : entries) {
        if (!e->root) continue;
        if (e->running)
            e->stopRequested = true;
        else
            EndRoutine(*e);
    }
}

// Ended entries can stay in the vector until the next sweep, so its size would be too high.
size_t Scene::RunningRoutineCount() const {
    return static_cast<size_t>(std::count_if(_routines.begin(), _routines.end(), [](const auto& e) { return e->root != nullptr; }));
}

void Scene::ResumeRoutines(bool fixedStep) {
    // Fixed at the start: routines begun during this pass have already run to their first wait and
    // are not resumed again in it.
    const size_t n = _routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* e = _routines[i].get();
        if (!e->root) continue;
        Component* owner = e->owner.Get();
        // A routine does not outlast its owner's activity: it ends here and does not continue when
        // the owner is enabled again.
        if (!owner || !owner->IsActiveAndEnabled()) {
            EndRoutine(*e);
            continue;
        }
        if (!Ready(Innermost(e->root).promise(), fixedStep)) continue;
        e->running = true;
        bool finished = Advance(e->root);
        e->running = false;
        if (finished || e->stopRequested) EndRoutine(*e);
    }
    // Entries still marked running are kept, since a call to Advance further up the stack goes on
    // using them.
    if (!fixedStep) std::erase_if(_routines, [](const auto& e) { return e->root == nullptr && !e->running; });
}

// ---- scenes ----

void Scene::LoadScene(std::string_view name) { _pendingScene = std::string(name); }

void Scene::LoadScene(int buildIndex) {
    const auto& order = Content::BuildOrder();
    // A bad index is logged and leaves a load already requested in place.
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= order.size()) {
        Log::Error("LoadScene: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    LoadScene(order[static_cast<size_t>(buildIndex)]);
}

// Gives -1 when the active scene is not in the build order.
int Scene::ActiveSceneBuildIndex() const {
    const auto& order = Content::BuildOrder();
    auto it = std::find(order.begin(), order.end(), _activeScene);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// Drops a waiting request, which would otherwise replace this scene at the end of the frame. The
// old scene's memory is freed within the call, so pointers to its objects are no longer valid
// afterwards.
void Scene::LoadSceneNow(std::string_view name) {
    _pendingScene.clear();
    BuildScene(name);
}

void Scene::BuildScene(std::string_view name) {
    // Parse first, so that a broken scene file leaves the current scene standing.
    auto roots = Content::BuildScene(*this, name);
    // Gathered first, because hooks called by Destroy may change `_roots`. Persistent roots are
    // left out and carry over.
    std::vector<GameObject*> old;
    for (auto& r : _roots)
        if (!r->_persistent) old.push_back(r.get());
    for (GameObject* o : old) Destroy(o);
    FreeDead();
    // Set only after the old objects are gone, so their OnDisable and OnDestroy still see the old
    // scene as the active one.
    _activeScene = std::string(name);
    std::vector<GameObject*> added;
    for (auto& r : roots) {
        added.push_back(r.get());
        r->RefreshActiveInHierarchy(true);
        _roots.push_back(std::move(r));
    }
    // All new roots are linked and registered before the first Awake, so that an Awake can find
    // objects anywhere in the new scene.
    for (GameObject* o : added) Register(*o);
    // The Awake of an earlier root may have destroyed a later one.
    for (GameObject* o : added)
        if (o->IsAlive()) Activate(*o);
}

}  // namespace Engine
