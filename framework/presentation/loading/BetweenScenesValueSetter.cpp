/*
 * Changes the loading status after a delay, from a single component that is kept across scene
 * changes. One change can be pending at a time: its value is in _toRoutineCompleteValue and its
 * routine in _loadingStatusSetterRoutine, where 0 means none.
 */
#include "framework/presentation/loading/BetweenScenesValueSetter.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "framework/presentation/loading/LoadingStateHandler.hpp"

namespace OrvaneCore::LoadingScreenSystems {

ORVANE_REGISTER_COMPONENT(BetweenScenesValueSetter)

void BetweenScenesValueSetter::Awake() {
    if (auto* existing = _instance.Get(); existing && existing != this) {
        Engine::Scene::Destroy(this);
        return;
    }
    _instance.Reset(this);
    gameObject().scene().DontDestroyOnLoad(gameObject());
}

void BetweenScenesValueSetter::SetLoadingScreenValueLate(float duration, bool loadingStatus) {
    // Kept in a member so that OnDisable can apply it too. A new call replaces a pending one: true
    // in 3 seconds, then after 1 second false in 1, applies only false.
    _toRoutineCompleteValue = loadingStatus;
    if (_loadingStatusSetterRoutine) StopRoutine(_loadingStatusSetterRoutine);
    _loadingStatusSetterRoutine = 0;
    _loadingStatusSetterRoutine = StartRoutine(SetLate(duration));
}

Engine::Routine BetweenScenesValueSetter::SetLate(float duration) {
    co_await Engine::WaitForSeconds{duration};
    // Cleared before the status changes, so an OnDisable during that call finds nothing pending.
    _loadingStatusSetterRoutine = 0;
    LoadingStateHandler::ChangeLoadingStatus(_toRoutineCompleteValue);
}

void BetweenScenesValueSetter::OnDisable() {
    // A pending change is applied at once rather than lost with the routine.
    if (!_loadingStatusSetterRoutine) return;
    StopRoutine(_loadingStatusSetterRoutine);
    _loadingStatusSetterRoutine = 0;
    LoadingStateHandler::ChangeLoadingStatus(_toRoutineCompleteValue);
}

}  // namespace OrvaneCore::LoadingScreenSystems
