/*
 * Carries engine callbacks to one mechanic. Each subclass passes its loop's time step to the
 * shared Tick, which forwards it to the mechanic bound by MechanicBase::Init; the mechanic's own
 * flags decide whether it acts.
 */
#include "framework/mechanics/MechanicUpdaterBase.hpp"

#include "engine/core/Time.hpp"
#include "framework/mechanics/MechanicBase.hpp"

namespace OrvaneCore::CoreMechanics {

void MechanicUpdaterBase::Init(MechanicBase& mechanicBase) {
    if (_isInitialized) return;
    myMechanic.Reset(&mechanicBase);
    _isInitialized = true;
}

void MechanicUpdaterBase::Tick(float timeDelta) {
    if (MechanicBase* m = myMechanic.Get()) m->Tick(timeDelta);
}

void MechanicNormalUpdater::Update() { Tick(Engine::Time::DeltaTime()); }
void MechanicFixedUpdater::FixedUpdate() { Tick(Engine::Time::FixedDeltaTime()); }
void MechanicLateUpdater::LateUpdate() { Tick(Engine::Time::DeltaTime()); }

}  // namespace OrvaneCore::CoreMechanics
