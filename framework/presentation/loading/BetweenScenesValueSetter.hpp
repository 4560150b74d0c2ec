// Survives scene loads and changes the loading flag a little after the loading scene is gone.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace OrvaneCore::LoadingScreenSystems {

class BetweenScenesValueSetter : public Engine::Component {
public:
    static BetweenScenesValueSetter* Instance() { return _instance.Get(); }

    // Cancels any pending change, then sets the flag to `loadingStatus` after `duration` seconds.
    void SetLoadingScreenValueLate(float duration, bool loadingStatus);
    bool HasPendingChange() const { return _loadingStatusSetterRoutine != 0; }

    void Awake() override;
    void OnDisable() override;

private:
    Engine::Routine SetLate(float duration);

    static inline Engine::Ref<BetweenScenesValueSetter> _instance;
    Engine::RoutineId _loadingStatusSetterRoutine = 0;
    bool _toRoutineCompleteValue = false;
};

}  // namespace OrvaneCore::LoadingScreenSystems
