/*
 * Drives a mechanic through its lifecycle and leaves the behaviour to the M... hooks. Awake picks
 * registration or an updater; InitAt, called from the engine callbacks and InitManuel, lets
 * through the one moment that matches initType. Init then binds the updater, whose loop calls
 * Tick. The four flags guard each transition, so repeated or early calls do nothing.
 */
#include "framework/mechanics/MechanicBase.hpp"

#include <stdexcept>

#include "engine/content/Fields.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "framework/mechanics/CoreMechanicsManager.hpp"
#include "framework/mechanics/MechanicUpdaterBase.hpp"

namespace OrvaneCore::CoreMechanics {

void MechanicBase::Fields(Engine::FieldVisitor& v) {
    v.Field("updateType", &MechanicBase::updateType);
    v.Field("initType", &MechanicBase::initType);
    v.Field("manageType", &MechanicBase::manageType);
}

void MechanicBase::Awake() {
    AssignDefaultTarget();
    if (!CoreMechanicsManager::Instance()) CreateManager();
    if (manageType == ManageType::Manager) {
        if (CoreMechanicsManager* manager = CoreMechanicsManager::Instance()) manager->AddMechanic(*this);
        // A managed mechanic gets no updater, and InitAt refuses it, so other code must call Init
        // and Tick on it.
        return;
    }
    switch (updateType) {
        // Without an updater InitAt does nothing, so such a mechanic starts only through a direct
        // Init call.
        case UpdateType::None: break;
        case UpdateType::Normal: mechanicUpdaterBase.Reset(&gameObject().AddComponent<MechanicNormalUpdater>()); break;
        case UpdateType::Fixed: mechanicUpdaterBase.Reset(&gameObject().AddComponent<MechanicFixedUpdater>()); break;
        case UpdateType::Late: mechanicUpdaterBase.Reset(&gameObject().AddComponent<MechanicLateUpdater>()); break;
        default: throw std::out_of_range("updateType");
    }
    InitAt(InitType::Awake);
}

void MechanicBase::OnEnable() { InitAt(InitType::Enable); }

void MechanicBase::Start() { InitAt(InitType::Start); }

void MechanicBase::OnDisable() {
    if (manageType != ManageType::Manager) return;
    if (CoreMechanicsManager* manager = CoreMechanicsManager::Instance()) manager->RemoveMechanic(*this);
}

void MechanicBase::InitAt(CoreMechanics::InitType when) {
    if (manageType == ManageType::Self && mechanicUpdaterBase.Get() && initType == when) Init();
}

void MechanicBase::Init() {
    if (_hasInitialized) return;
    // Set before the hooks run, so a call to Init from inside MInit returns at once.
    _hasInitialized = true;
    MechanicUpdaterBase* updater = mechanicUpdaterBase.Get();
    if (manageType == ManageType::Self && updater && !updater->IsInitialized()) updater->Init(*this);
    MInit();
    // MInit may itself call Begin, which is already allowed by then; this test keeps MBegin from
    // running twice.
    if (!_hasBegan) {
        _hasBegan = true;
        MBegin();
    }
}

void MechanicBase::InitManuel() { InitAt(InitType::Manually); }

void MechanicBase::Begin() {
    if (!_hasInitialized || _hasBegan) return;
    _hasBegan = true;
    MBegin();
}

void MechanicBase::Stop() {
    if (!_hasInitialized || _hasStopped) return;
    _hasStopped = true;
    MStop();
}

void MechanicBase::Pause() {
    if (!_hasInitialized || _hasStopped || _hasPaused) return;
    _hasPaused = true;
    MPause();
}

void MechanicBase::Continue() {
    // A mechanic stopped while paused stays stopped: Continue is refused and _hasPaused remains
    // set.
    if (!_hasInitialized || _hasStopped || !_hasPaused) return;
    _hasPaused = false;
    MContinue();
}

void MechanicBase::Tick(float timeDelta) {
    if (!_hasInitialized || !_hasBegan || _hasPaused || _hasStopped) return;
    MTick(timeDelta);
}

void MechanicBase::CreateManager() {
    Engine::GameObject& obj = gameObject().scene().CreateGameObject("CoreMechanicsManager");
    obj.AddComponent<CoreMechanicsManager>();
}

}  // namespace OrvaneCore::CoreMechanics
