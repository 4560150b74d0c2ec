// Ticks one mechanic from the engine loop its updateType names; added by the mechanic to its own object.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace OrvaneCore::CoreMechanics {

class MechanicBase;

class MechanicUpdaterBase : public Engine::Component {
public:
    // Binds once; later calls are ignored.
    void Init(MechanicBase& mechanicBase);
    // Forwards to the bound mechanic's Tick; nothing while unbound or once the mechanic is destroyed.
    void Tick(float timeDelta);
    bool IsInitialized() const { return _isInitialized; }
    MechanicBase* Mechanic() const { return myMechanic.Get(); }

protected:
    MechanicUpdaterBase() = default;

private:
    Engine::Ref<MechanicBase> myMechanic;
    bool _isInitialized = false;
};

// Every frame, with the frame time.
class MechanicNormalUpdater final : public MechanicUpdaterBase {
public:
    void Update() override;
};

// Every physics step, with the fixed step time.
class MechanicFixedUpdater final : public MechanicUpdaterBase {
public:
    void FixedUpdate() override;
};

// After every frame, with the frame time.
class MechanicLateUpdater final : public MechanicUpdaterBase {
public:
    void LateUpdate() override;
};

}  // namespace OrvaneCore::CoreMechanics
