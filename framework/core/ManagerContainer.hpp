// The data asset that lists which managers the game scene creates, in which order, and which event
// bindings connect them.
#pragma once
#include <memory>
#include <vector>

#include "engine/content/Asset.hpp"
#include "engine/content/TemplateRef.hpp"
#include "framework/core/BaseEventBindings.hpp"
#include "framework/core/ManagerBase.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneCore::Managers {

class ManagerContainer : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v);

    const std::vector<Engine::TemplateRef<ManagerBase>>& InitializeInitialManagers() const { return initializeInitialManagers; }
    const std::vector<Engine::TemplateRef<ManagerBase>>& InitializeSecondaryManagers() const { return initializeSecondaryManagers; }
    const std::vector<std::shared_ptr<BaseEventBindings>>& ManagerEventBindings() const { return managerEventBindings; }

    std::vector<Engine::TemplateRef<ManagerBase>> initializeInitialManagers;
    std::vector<Engine::TemplateRef<ManagerBase>> initializeSecondaryManagers;
    std::vector<std::shared_ptr<BaseEventBindings>> managerEventBindings;
};

}  // namespace OrvaneCore::Managers
