/*
 * Holds the single instance and the map that MechanicBase fills from Awake and empties from
 * OnDisable. Nothing here ticks a registered mechanic; other code looks one up by object id.
 */
#include "framework/mechanics/CoreMechanicsManager.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "framework/mechanics/MechanicBase.hpp"

namespace OrvaneCore::CoreMechanics {

Engine::Ref<CoreMechanicsManager> CoreMechanicsManager::_instance;

void CoreMechanicsManager::Awake() {
    if (CoreMechanicsManager* existing = _instance.Get(); existing && existing != this) {
        // Destroys the whole object, not just this component, and returns before _instance is
        // touched.
        Engine::Scene::Destroy(&gameObject());
        return;
    }
    _instance.Reset(this);
    gameObject().scene().DontDestroyOnLoad(gameObject());
}

void CoreMechanicsManager::AddMechanic(MechanicBase& mechanic) {
    // try_emplace leaves an existing entry alone, so the first mechanic registered on an object
    // keeps the slot.
    _mechanicBaseDict.try_emplace(mechanic.gameObject().GetInstanceID(), Engine::Ref<MechanicBase>(&mechanic));
}

void CoreMechanicsManager::RemoveMechanic(MechanicBase& mechanic) {
    _mechanicBaseDict.erase(mechanic.gameObject().GetInstanceID());
}

MechanicBase* CoreMechanicsManager::Find(Engine::InstanceId objectId) const {
    auto it = _mechanicBaseDict.find(objectId);
    return it == _mechanicBaseDict.end() ? nullptr : it->second.Get();
}

}  // namespace OrvaneCore::CoreMechanics
