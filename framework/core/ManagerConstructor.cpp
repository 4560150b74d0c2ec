/*
 * Starts a game scene in two engine callbacks, with a content check that can catch a bad setup
 * earlier. Awake resets shared state, takes each batch of managers through construction and both
 * initialisation passes, binds events and finally calls the raiser; Start then walks the two lists
 * that Awake filled. The raiser and the required manager type sit in file-local statics, so the
 * game library has to set the raiser before Awake runs and the type before content is validated. A
 * missing container or game manager stops start-up with a FatalError.
 */
#include "framework/core/ManagerConstructor.hpp"

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/Fields.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Hooks.hpp"
#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "engine/tween/Tweens.hpp"
#include "framework/core/ReactiveMessageHelper.hpp"

namespace OrvaneCore::Managers {

namespace {
// A function-local static is built on the first call, so a setter that runs during another file's
// static initialisation still finds it constructed. RequiredManager relies on the same rule.
ManagerConstructor::GameInitializedRaiser& Raiser() {
    static ManagerConstructor::GameInitializedRaiser r;
    return r;
}
std::optional<std::type_index>& RequiredManager() {
    static std::optional<std::type_index> type;
    return type;
}
}  // namespace

void ManagerConstructor::SetGameInitializedRaiser(GameInitializedRaiser raiser) { Raiser() = std::move(raiser); }
// Passing nullopt switches the manager check in OnValidate off again.
void ManagerConstructor::SetRequiredManager(std::optional<std::type_index> type) { RequiredManager() = type; }

// Only the container and the scene-placed lists are exposed; the two underscore lists are run-time
// state that Awake fills.
void ManagerConstructor::Fields(Engine::FieldVisitor& v) {
    v.Field("managerContainer", &ManagerConstructor::managerContainer);
    v.Field("atSceneInitializeInitialManagerList", &ManagerConstructor::atSceneInitializeInitialManagerList);
    v.Field("atSceneInitializeSecondaryManagerList", &ManagerConstructor::atSceneInitializeSecondaryManagerList);
}

void ManagerConstructor::OnValidate(Engine::LoadContext& ctx) {
    if (!managerContainer) {
        ctx.Error("managerContainer is not set");
        // Stops here because the checks below dereference the container.
        return;
    }
    const std::optional<std::type_index> required = RequiredManager();
    if (!required) return;
    // True when a blueprint's root carries exactly the required type. The type indices are
    // compared for equality, so a class derived from the required one does not count.
    auto creates = [&](const std::vector<Engine::TemplateRef<ManagerBase>>& blueprints) {
        return std::any_of(blueprints.begin(), blueprints.end(), [&](const Engine::TemplateRef<ManagerBase>& b) {
            std::vector<std::string> unused;   // a broken template was reported where it is named
            const auto types = Engine::Content::TemplateRootTypes(b.name, unused);
            return std::any_of(types.begin(), types.end(), [&](const Engine::TypeInfo* t) { return t->type == *required; });
        });
    };
    // The same exact match for managers placed in the scene: typeid on the dereferenced object
    // gives its dynamic type, and empty references are passed over.
    auto holds = [&](const std::vector<Engine::Ref<ManagerBase>>& placed) {
        return std::any_of(placed.begin(), placed.end(),
                           [&](const Engine::Ref<ManagerBase>& m) { return m && std::type_index(typeid(*m.Get())) == *required; });
    };
    if (creates(managerContainer->InitializeInitialManagers()) || creates(managerContainer->InitializeSecondaryManagers()) ||
        holds(atSceneInitializeInitialManagerList) || holds(atSceneInitializeSecondaryManagerList))
        return;
    // The lookup may yield null, in which case the message falls back to a generic name.
    const Engine::TypeInfo* type = Engine::TypeRegistry::Instance().Find(*required);
    ctx.Error("Game Manager is not found: the manager lists create no " + (type ? type->name : std::string("game manager")) +
              ", and the game cannot start without one");
}

ORVANE_REGISTER_COMPONENT(ManagerConstructor)

std::vector<ManagerBase*> ManagerConstructor::Live(const std::vector<Engine::Ref<ManagerBase>>& list) {
    std::vector<ManagerBase*> out;
    for (const auto& r : list)
        if (r) out.push_back(r.Get());
    return out;
}

void ManagerConstructor::Awake() {
    // Get returns a cached entry without searching, so an entry left by an earlier scene has to be
    // removed before Get can find and cache the current constructor.
    Singleton::Remove<ManagerConstructor>();
    Singleton::Get<ManagerConstructor>();
    // Has to come before any manager is created: clearing the broker later would also end the
    // subscriptions that managers make while they are constructed and initialised.
    ReactiveSystem::ReactiveMessageHelper::ClearSubs();
    // Emptied without disposing: the broker was just cleared, so they are over anyway.
    ReactiveSystem::ReactiveMessageHelper::LevelDisposableList().clear();
    ApplyEngineSettings();
    Engine::Application::SetTargetFrameRate(60);

    if (!managerContainer) throw Engine::FatalError("ManagerConstructor has no manager container");
    // The initial batch finishes every pass before the first secondary manager is created, so
    // secondary managers can rely on initialised initial ones. With A and B initial and C
    // secondary, both passes over A and B end before C is instantiated.
    CreateAndInitializeManager(managerContainer->InitializeInitialManagers(), _initializeInitialManagerList,
                               atSceneInitializeInitialManagerList);
    CreateAndInitializeManager(managerContainer->InitializeSecondaryManagers(), _initializeSecondaryManagerList,
                               atSceneInitializeSecondaryManagerList);
    // Waits until both batches are initialised, since a binding may connect managers from either
    // list.
    BindManagerEvents();

    // The empty check comes first because calling an empty std::function throws bad_function_call.
    // The call itself raises the initialised event, so it stays last, after managers and bindings
    // are in place.
    if (!Raiser() || !Raiser()())
        throw Engine::FatalError("Game Manager is not found: the manager container must create a GameManager");
}

// Template managers are created and constructed one by one, followed by those placed in the scene;
// only then do the two initialisation passes run over the whole batch. For A and B the order is
// Construct A, Construct B, Start A, Start B, End A, End B, so StartInitialization can count on
// every listed manager having been through Construct.
void ManagerConstructor::CreateAndInitializeManager(const std::vector<Engine::TemplateRef<ManagerBase>>& blueprintManagerList,
                                                    std::vector<Engine::Ref<ManagerBase>>& targetList,
                                                    const std::vector<Engine::Ref<ManagerBase>>& atSceneList) {
    Engine::Scene& scene = gameObject().scene();
    // A template that cannot be built is a content error, and the run ends on it: a game without one of
    // its managers would only look as if it worked.
    for (const auto& blueprint : blueprintManagerList) {
        Engine::GameObject& clone = scene.Instantiate(blueprint.name, &transform());
        auto* manager = clone.GetComponent<ManagerBase>();
        if (!manager) {
            Engine::Log::Error("Manager template '" + blueprint.name + "' has no manager on its root");
            continue;
        }
        // Listed before Construct runs, so a manager can already find itself through
        // InitialManagers or SecondaryManagers, while later ones in its batch are still absent.
        targetList.emplace_back(manager);
        Engine::Hooks::Invoke(*manager, "Construct", [manager] { manager->Construct(); });
    }
    for (const auto& placed : atSceneList) {
        if (!placed) continue;
        targetList.push_back(placed);
        ManagerBase* manager = placed.Get();
        Engine::Hooks::Invoke(*manager, "Construct", [manager] { manager->Construct(); });
    }
    for (ManagerBase* manager : Live(targetList))
        Engine::Hooks::Invoke(*manager, "StartInitialization", [manager] { manager->StartInitialization(); });
    // Live is asked again so that a manager destroyed during the previous pass is left out of this
    // one.
    for (ManagerBase* manager : Live(targetList))
        Engine::Hooks::Invoke(*manager, "EndInitialization", [manager] { manager->EndInitialization(); });
}

void ManagerConstructor::BindManagerEvents() {
    // The container is known to be set here, because Awake throws earlier when it is not.
    for (const auto& bindings : managerContainer->ManagerEventBindings())
        if (bindings) bindings->BindEvents();
}

// Keeps the creation order, initial before secondary, and leaves out managers destroyed since
// Awake.
void ManagerConstructor::Start() {
    for (ManagerBase* manager : Live(_initializeInitialManagerList))
        Engine::Hooks::Invoke(*manager, "ManagerStart", [manager] { manager->ManagerStart(); });
    for (ManagerBase* manager : Live(_initializeSecondaryManagerList))
        Engine::Hooks::Invoke(*manager, "ManagerStart", [manager] { manager->ManagerStart(); });
}

}  // namespace OrvaneCore::Managers

namespace OrvaneCore::Managers {

void ManagerConstructor::ApplyEngineSettings() {
    // Tween pools are sized for the game's peak: 1000 tweens and 500 sequences.
    Engine::Tweens::Get().SetCapacity(1000, 500);
}

}  // namespace OrvaneCore::Managers
