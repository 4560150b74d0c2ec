/*
 * Passes enabling, waking and routine calls on to the scene of the object that owns the component,
 * and names the component for the log when a hook throws. The routine calls and transform() use
 * the owner pointer unchecked, so the component must be attached first.
 */
#include "engine/core/Component.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Hooks.hpp"
#include "engine/services/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/content/TypeRegistry.hpp"

namespace Engine {

Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Reached only on a real change, so setting the same value twice tells the scene once.
    if (IsAlive()) _gameObject->scene().OnEnabledChanged(*this);
}

void Component::WakeUpdates() {
    if (!_updatesAsleep) return;
    _updatesAsleep = false;
    // An unregistered component only has its flag cleared.
    if (_registered && IsAlive()) _gameObject->scene().Relist(*this);
}

RoutineId Component::StartRoutine(Routine routine) { return _gameObject->scene().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { _gameObject->scene().StopRoutine(id); }
void Component::StopAllRoutines() { _gameObject->scene().StopRoutinesOf(*this); }

std::string Component::TypeName() const {
    // typeid of *this gives the most derived type, not Component.
    if (const TypeInfo* info = TypeRegistry::Instance().Find(std::type_index(typeid(*this)))) return info->name;
    return DemangledName(typeid(*this));
}

void Hooks::LogFailure(const Component& c, const char* hook, const char* what) {
    const std::string& where = c.gameObject().Name();
    Log::Error("Exception in " + c.TypeName() + "." + hook + " on '" + where + "': " + what);
}

}  // namespace Engine
