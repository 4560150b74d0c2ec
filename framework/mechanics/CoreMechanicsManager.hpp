// Registry of the mechanics that are managed rather than ticked by an updater of their own, keyed by the
// instance id of the mechanic's object. One per process: the first becomes Instance and survives scene
// loads; a later one destroys its own object.
#pragma once
#include <unordered_map>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"

namespace OrvaneCore::CoreMechanics {

class MechanicBase;

class CoreMechanicsManager final : public Engine::Component {
public:
    static CoreMechanicsManager* Instance() { return _instance.Get(); }

    void Awake() override;

    // Under the id of the mechanic's object, unless that id is already there.
    void AddMechanic(MechanicBase& mechanic);
    void RemoveMechanic(MechanicBase& mechanic);
    // The mechanic registered for an object, or nullptr.
    MechanicBase* Find(Engine::InstanceId objectId) const;
    size_t Count() const { return _mechanicBaseDict.size(); }

private:
    static Engine::Ref<CoreMechanicsManager> _instance;
    std::unordered_map<Engine::InstanceId, Engine::Ref<MechanicBase>> _mechanicBaseDict;
};

}  // namespace OrvaneCore::CoreMechanics
