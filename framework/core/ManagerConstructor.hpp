// The game scene's bootstrap: when created it resets the registry's view of the message broker, sets the
// engine's start-up settings, creates and initialises the managers in the container's order, binds their
// events and announces that the game is initialised; on its first frame it gives every manager ManagerStart.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/content/TemplateRef.hpp"
#include "framework/core/ManagerBase.hpp"
#include "framework/core/ManagerContainer.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}

namespace OrvaneCore::Managers {

class ManagerConstructor : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    // Declared for the framework's users; the bootstrap never assigns it (find it through the registry).
    static inline ManagerConstructor* Instance = nullptr;

    // The game library says how to reach its game manager's initialised event: a function that raises it and
    // returns false when no game manager exists. Without one, or when it finds none, start-up fails.
    using GameInitializedRaiser = std::function<bool()>;
    static void SetGameInitializedRaiser(GameInitializedRaiser raiser);
    // The game library also names the type of that manager, so that checking the content finds a bootstrap
    // whose lists would create none (the run could not start). Without one, nothing is required.
    static void SetRequiredManager(std::optional<std::type_index> type);

    const std::shared_ptr<ManagerContainer>& GetManagerContainer() const { return managerContainer; }
    std::vector<ManagerBase*> InitialManagers() const { return Live(_initializeInitialManagerList); }
    std::vector<ManagerBase*> SecondaryManagers() const { return Live(_initializeSecondaryManagerList); }

    void Awake() override;
    void Start() override;

    std::shared_ptr<ManagerContainer> managerContainer;
    std::vector<Engine::Ref<ManagerBase>> atSceneInitializeInitialManagerList;
    std::vector<Engine::Ref<ManagerBase>> atSceneInitializeSecondaryManagerList;

private:
    void CreateAndInitializeManager(const std::vector<Engine::TemplateRef<ManagerBase>>& blueprintManagerList,
                                    std::vector<Engine::Ref<ManagerBase>>& targetList,
                                    const std::vector<Engine::Ref<ManagerBase>>& atSceneList);
    void BindManagerEvents();
    // Engine-wide settings the game starts with (tween pools).
    static void ApplyEngineSettings();
    static std::vector<ManagerBase*> Live(const std::vector<Engine::Ref<ManagerBase>>& list);

    std::vector<Engine::Ref<ManagerBase>> _initializeInitialManagerList;
    std::vector<Engine::Ref<ManagerBase>> _initializeSecondaryManagerList;
};

}  // namespace OrvaneCore::Managers
