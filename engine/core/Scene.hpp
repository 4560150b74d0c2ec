// The world of live objects: creates them (empty or from templates), runs their lifecycle hooks, destroys
// them at the end of the frame, finds them by type, runs their routines, and swaps scenes.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentError.hpp"
#include "engine/content/TemplateRef.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace Engine {

class Component;
class LoadContext;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that game code works in (the one of the running Runtime).
    static Scene* Current();
    static void SetCurrent(Scene* scene);

    // A new, active, empty object under `parent` (nullptr = scene root).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

    // Builds the template's whole object tree, resolves its references, then runs Awake and OnEnable on
    // every active object, depth first, before returning. Throws ContentError on bad content (nothing is
    // created then).
    GameObject& Instantiate(std::string_view templateName, Transform* parent = nullptr);
    GameObject& Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // The template a field names that left the check of its root to this moment (RootCheck::WhenBuilt):
    // built as above, and its root must carry a T. Every fault, in the template's own files or a root
    // without a T, is a ContentError that names the field as well (nothing is created then).
    template <class T>
    T& Instantiate(const TemplateRef<T, RootCheck::WhenBuilt>& ref, const Vector3& position, const Quaternion& rotation,
                   Transform* parent = nullptr) {
        return InstantiateNamed(ref, parent, &position, &rotation);
    }
    // The same, placed under `parent` where the template places its root (nullptr = scene root).
    template <class T>
    T& Instantiate(const TemplateRef<T, RootCheck::WhenBuilt>& ref, Transform* parent = nullptr) {
        return InstantiateNamed(ref, parent, nullptr, nullptr);
    }

    // From the call on the object is dead to Ref, to find-by-type, to triggers and to updates; its disable
    // and destroy hooks run at once; its memory is released at the end of the frame. Destroying a Transform
    // destroys its object. Destroying twice is harmless. With a delay the object keeps working until the
    // delay (scaled time) has passed.
    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    // Destroys the object that carries `part`, or only `part` when that object is `owner`: a target removing
    // its own detectors or markers, so that a template wiring one onto the target's object keeps the target.
    static void DestroyPartOf(const GameObject& owner, Component* part);

    // First active, live component of exactly type T, in creation order.
    template <class T>
    T* FindFirstObjectOfType() const {
        for (Component* c : KindList<T>())
            if (typeid(*c) == typeid(T) && IsFindable(c)) return static_cast<T*>(c);
        return nullptr;
    }
    // Every active, live component that is a T (or derives from it), in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : KindList<T>())
            if (IsFindable(c)) out.push_back(static_cast<T*>(c));
        return out;
    }
    // Every registered component that is a T (or derives from it), in creation order, findable or not (until
    // the end of the frame a destroyed one is still listed). The scene keeps a list of each kind from the
    // first time it is asked for and keeps it up as components come and go, so a query walks only its own
    // kind, however full the level is.
    template <class T>
    const std::vector<Component*>& KindList() const {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) return _components;
        else return KindListOf(KindNumber<T>());
    }
    // `c` as a T (or something derived from it), or nullptr: the dynamic_cast is worked out once per
    // dynamic type, for code that sorts many components by kind every frame.
    template <class T>
    const T* As(const Component& c) const {
        return IsKind(c, KnownKinds(c), static_cast<size_t>(KindNumber<T>())) ? static_cast<const T*>(&c) : nullptr;
    }
    GameObject* FindGameObject(std::string_view path) const;  // "Root/Child/Grandchild"

    // Root objects marked so survive scene loads.
    void DontDestroyOnLoad(GameObject& obj);

    // Scenes: content/scenes/<name>.json, in the build order of content/project.json.
    // LoadScene replaces every object that does not survive scene loads, at the end of the frame.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    void LoadSceneNow(std::string_view name);   // immediately (start-up, tools and tests)
    const std::string& ActiveSceneName() const { return _activeScene; }
    int ActiveSceneBuildIndex() const;
    bool SceneLoadPending() const { return !_pendingScene.empty(); }

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
    size_t LiveObjectCount() const;
    size_t ComponentCount() const { return _components.size(); }

    // ---- frame phases, driven by Runtime ----
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void ResumeRoutines(bool fixedStep);
    void EndOfFrame();
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    // ---- used by the engine's own modules ----
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);
    size_t RunningRoutineCount() const;
    void OnComponentAdded(GameObject& obj, Component& c);
    void OnActiveChanged(GameObject& obj);
    void OnEnabledChanged(Component& c);
    // Puts `c` back into the per-frame hook lists it has left and now belongs in (enabled, or woken).
    void Relist(Component& c);
    bool Reparent(GameObject& obj, Transform* newParent);
    // Counts every change of parent in any scene (and so of the order among siblings): caches built from
    // the object tree compare it to tell that the tree was rearranged under them.
    static uint64_t ParentChanges();
    // Adds a tree built by the template loader: attaches, registers, then runs the lifecycle hooks.
    GameObject& Adopt(std::unique_ptr<GameObject> root, Transform* parent, const Vector3* worldPosition = nullptr,
                      const Quaternion* worldRotation = nullptr);
    void Register(GameObject& obj);
    static void Activate(GameObject& obj);
    void ClearAll();   // destroys every object, persistent ones too (shutdown, tests)

private:
    template <class T>
    T& InstantiateNamed(const TemplateRef<T, RootCheck::WhenBuilt>& ref, Transform* parent, const Vector3* position,
                        const Quaternion* rotation) {
        std::unique_ptr<GameObject> tree = BuildNamedTemplate(ref.name, ref.namedAt);
        T* root = tree->GetComponent<T>();
        if (!root) ThrowRootLacks(ref.name, ref.namedAt, typeid(T));
        Adopt(std::move(tree), parent, position, rotation);
        return *root;
    }
    std::unique_ptr<GameObject> BuildNamedTemplate(const std::string& name, const std::string& namedAt);
    [[noreturn]] static void ThrowRootLacks(const std::string& name, const std::string& namedAt, const std::type_info& wanted);
    // A process-wide number for each kind, the same in every scene and library; `test` tells a component of
    // the kind.
    static int RegisterKind(const std::type_info& kind, bool (*test)(const Component&));
    template <class T>
    static int KindNumber() {
        using K = std::remove_cv_t<T>;
        static_assert(std::is_base_of_v<Component, K>);
        static const int kind = RegisterKind(typeid(K), [](const Component& c) { return dynamic_cast<const K*>(&c) != nullptr; });
        return kind;
    }
    const std::vector<Component*>& KindListOf(int kind) const;
    // What is known of the kinds of c's dynamic type; then whether `c` is of `kind`, worked out once per
    // dynamic type and kind (a dynamic_cast across the game's libraries compares type names).
    std::vector<int8_t>& KnownKinds(const Component& c) const { return _kindsOfType[&typeid(c)].known; }
    static bool IsKind(const Component& c, std::vector<int8_t>& known, size_t kind);
    static bool IsFindable(const Component* c);
    static void Deactivate(GameObject& obj);
    static void MarkTreeDead(GameObject& obj);
    struct HookList;
    template <auto Hook, int List>
    void RunHook(const char* name);
    static bool WantsHook(const Component& c, int list);
    static Component* NextWoken(HookList& h, int list, uint64_t before);
    static void MergeWoken(HookList& h);
    void Enlist(Component& c);
    static void RunDestroyHooks(GameObject& obj);
    static void DestroyComponent(Component& c);
    void FreeDead();
    void BuildScene(std::string_view name);
    std::unique_ptr<GameObject> Detach(GameObject& obj);
    std::vector<std::unique_ptr<GameObject>> DetachAll(const std::vector<GameObject*>& objects);

    struct RoutineEntry;
    void EndRoutine(RoutineEntry& entry);
    struct DelayedDestroy {
        Ref<Object> target;
        double due;
    };

    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<Component*> _components;       // creation order; compacted at the end of each frame
    // The kind lists asked for so far, by kind number (an empty slot until asked for), each in the order of
    // _components and compacted with it; and, by dynamic type, whether it is of each kind (1, 0, or -1 for
    // not worked out yet).
    struct KindIndex {
        bool built = false;
        std::vector<Component*> list;
    };
    mutable std::deque<KindIndex> _kinds;   // a deque: a list handed out stays put when another kind joins
    // `lists`: the kind lists built so far that a component of the type joins, worked out when the first one
    // enlists after a kind list was built (`listsAt` = `_kindListsBuilt` then), so a level's thousands of
    // components do not each test every kind.
    struct TypeKinds {
        std::vector<int8_t> known;
        std::vector<uint32_t> lists;
        size_t listsAt = 0;
    };
    mutable std::unordered_map<const std::type_info*, TypeKinds> _kindsOfType;
    mutable size_t _kindListsBuilt = 0;
    // The components each per-frame hook walks (Update, FixedUpdate, LateUpdate), in creation order. A walk
    // drops what does not need the hook now: components of a type that leaves it to the base, disabled or
    // inactive ones, and sleeping ones (Update). Those that come back wait in `woken` and join at their
    // place in creation order when the next walk begins; the walk under way runs those it has not passed.
    struct HookList {
        std::vector<Component*> list;
        std::vector<Component*> woken;
        bool wokenSorted = true;
        uint64_t cursor = 0;   // while walking: the place of the component last reached
        uint64_t limit = 0;    // while walking: components listed from this place on wait for the next walk
    };
    HookList _hooks[3];
    uint64_t _nextOrder = 1;
    // By dynamic type: the per-frame hooks it leaves to the base, learnt from the first base call.
    std::unordered_map<const std::type_info*, uint8_t> _baseHooksOfType;
    std::vector<Ref<Component>> _pendingStart;
    std::vector<GameObject*> _deadObjects;
    std::vector<Component*> _deadComponents;
    std::vector<DelayedDestroy> _delayed;
    std::vector<std::unique_ptr<RoutineEntry>> _routines;
    std::unordered_multimap<const Component*, RoutineEntry*> _routinesByOwner;  // the live ones, by owner
    RoutineId _nextRoutineId = 1;
    std::string _activeScene;
    std::string _pendingScene;
};

}  // namespace Engine
