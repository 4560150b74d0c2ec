// Base of the reusable behaviours designers attach to objects to move, turn or animate them without code:
// one lifecycle (initialise, begin, pause, continue, stop, tick) and one choice of when a mechanic
// initialises itself and which engine loop ticks it.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "framework/mechanics/MechanicTypes.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneCore::CoreMechanics {

class MechanicUpdaterBase;

class MechanicBase : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);  // updateType, initType, manageType

    // Creation: makes sure a CoreMechanicsManager exists, then registers with it (Manager) or adds the
    // updater that `updateType` names (Self; None adds none). A value outside UpdateType throws
    // std::out_of_range. A Self mechanic with an updater and initType Awake initialises here.
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // Once only: binds the updater, MInit(), then begins (MBegin()) unless already begun.
    void Init();
    // What game code calls to start a mechanic: Init() only for a Self mechanic with an updater whose
    // initType is Manually; otherwise nothing.
    void InitManuel();
    void Begin();
    // Permanent: nothing brings a stopped mechanic back.
    void Stop();
    void Pause();
    void Continue();
    // MTick only while initialised, begun, not paused and not stopped.
    void Tick(float timeDelta);

    // A new root object named "CoreMechanicsManager" carrying the manager.
    void CreateManager();

    bool HasInitialized() const { return _hasInitialized; }
    bool HasStopped() const { return _hasStopped; }
    bool HasPaused() const { return _hasPaused; }
    bool HasBegan() const { return _hasBegan; }
    CoreMechanics::UpdateType UpdateType() const { return updateType; }
    CoreMechanics::InitType InitType() const { return initType; }
    CoreMechanics::ManageType ManageType() const { return manageType; }

    CoreMechanics::UpdateType updateType = CoreMechanics::UpdateType::Normal;
    CoreMechanics::InitType initType = CoreMechanics::InitType::Awake;
    CoreMechanics::ManageType manageType = CoreMechanics::ManageType::Self;

protected:
    MechanicBase() = default;

    // Concrete mechanics point their target at their own transform when none was assigned; runs first at
    // creation.
    virtual void AssignDefaultTarget() {}

    virtual void MInit() = 0;
    virtual void MBegin() = 0;
    virtual void MStop() = 0;
    virtual void MPause() = 0;
    virtual void MContinue() = 0;
    virtual void MTick(float timeDelta) = 0;

private:
    // Init() when this Self mechanic has an updater and initialises at `when`.
    void InitAt(CoreMechanics::InitType when);

    bool _hasInitialized = false;
    bool _hasStopped = false;
    bool _hasPaused = false;
    bool _hasBegan = false;
    Engine::Ref<MechanicUpdaterBase> mechanicUpdaterBase;
};

}  // namespace OrvaneCore::CoreMechanics
