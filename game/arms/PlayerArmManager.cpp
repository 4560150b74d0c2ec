/*
 * Builds a ring of arms, gives them hands, and once movement is allowed turns the ring and
 * measures how far the nearest target is. Init must run first, as it settles the hand level and
 * upgrade values that the rest reads. A hand given to an arm can come back through that arm's
 * event to ChangeArm, which swaps the arm in place. Arms and separators sit in two lists paired by
 * index, so both must grow together. Detector events fill a target map, with removals queued until
 * the next active update.
 */
#include "game/arms/PlayerArmManager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/services/Log.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/Mathc.hpp"
#include "framework/mechanics/EaseHelper.hpp"
#include "game/arms/Arm.hpp"
#include "game/arms/ArmCatalog.hpp"
#include "game/arms/Hand.hpp"
#include "game/arms/HandCatalog.hpp"
#include "game/arms/PlayerMaterialCatalog.hpp"
#include "game/arms/PlayerRotator.hpp"
#include "game/doors/HandLevelXpManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/player/Level.hpp"
#include "game/player/detectors/RangeDetector.hpp"
#include "game/upgrades/UpgradeData.hpp"
#include "game/upgrades/UpgradeManager.hpp"

namespace Game::Scripts::InGame::Utility {

using OrvaneCore::Managers::Singleton;
using OrvaneGame::InGame::UpgradeSystem::UpgradeManager;

ORVANE_REGISTER_COMPONENT(PlayerArmManager)

void PlayerArmManager::Fields(Engine::FieldVisitor& v) {
    v.Field("armCount", &PlayerArmManager::armCount);
    v.Field("armDistance", &PlayerArmManager::armDistance);
    v.Field("armHolder", &PlayerArmManager::armHolder);
    v.Field("separatorTemplate", &PlayerArmManager::separatorTemplate);
    v.Field("playerRotator", &PlayerArmManager::playerRotator);
    v.Field("fullRotateDuration", &PlayerArmManager::fullRotateDuration);
    v.Field("range", &PlayerArmManager::range);
    v.Field("raySource", &PlayerArmManager::raySource);
    v.Field("rangeDetector", &PlayerArmManager::rangeDetector);
    v.Field("armCatalog", &PlayerArmManager::armCatalog);
    v.Field("handCatalog", &PlayerArmManager::handCatalog);
    v.Field("fireRateUpgradeData", &PlayerArmManager::fireRateUpgradeData);
    v.Field("rangeUpgradeData", &PlayerArmManager::rangeUpgradeData);
    v.Field("playerCylinderRenderer", &PlayerArmManager::playerCylinderRenderer);
    v.Field("playerMaterialCatalog", &PlayerArmManager::playerMaterialCatalog);
}

// The upgrade assets are not demanded, because BindUpgrade warns and falls back to the base values
// without them.
void PlayerArmManager::OnValidate(Engine::LoadContext& ctx) {
    auto require = [&ctx](bool present, const char* field, const char* why) {
        if (!present) ctx.Error(std::string(field) + " is required: " + why);
    };
    require(static_cast<bool>(armHolder), "armHolder", "the arms stand under it");
    require(static_cast<bool>(playerRotator), "playerRotator", "it turns the wheel");
    require(static_cast<bool>(raySource), "raySource", "target distances are measured from it");
    require(static_cast<bool>(rangeDetector), "rangeDetector", "it reports the targets in range");
    require(armCatalog != nullptr, "armCatalog", "the arms are made from it");
    require(handCatalog != nullptr, "handCatalog", "new hands are made from it");
    require(playerMaterialCatalog != nullptr, "playerMaterialCatalog", "it colours the body");
    if (armCount < 0) ctx.Error("armCount must not be negative");
    if (!(fullRotateDuration > 0.0f)) ctx.Error("fullRotateDuration must be a positive number of seconds");
}

// ---- building the wheel ----

Engine::Transform& PlayerArmManager::Holder() { return armHolder ? *armHolder.Get() : transform(); }

// Angle 0 is straight up and the wheel lies in the YZ plane, turning about X like the Euler(angle,
// 0, 0) rotations paired with it. With armDistance 2, 0 degrees gives (0, 2, 0) and 90 degrees
// gives (0, 0, 2).
Engine::Vector3 PlayerArmManager::LayoutPosition(float angle) const {
    const float rad = angle * Engine::Math::Deg2Rad;
    return Engine::Vector3(0.0f, std::cos(rad) * armDistance, std::sin(rad) * armDistance);
}

// The order matters: the level must be known before the body is coloured and the arms are made,
// since both read it. Movement stays off until SetDisableMovement(false) is called, so Update does
// nothing before then.
void PlayerArmManager::Init() {
    _disableMovement = true;
    if (Engine::Transform* ray = raySource.Get()) {
        Engine::Vector3 s = ray->LocalScale();
        s.z = RaySourceLength;
        ray->SetLocalScale(s);
    }
    // The hand level is the hand-level manager's; without one, the level the save starts from.
    if (auto xp = Singleton::Get<HandLevelSystem::HandLevelXpManager>()) {
        _currentHandLevel = xp->CurrentHandLevel();
        // Only rises re-equip the wheel: the manager also announces the fall back to the saved level before
        // a level load, and this wheel goes with the old level then.
        _handLevelConnection = xp->OnHandLevelChanged.Add([self = Engine::Ref<PlayerArmManager>(this)](int level) {
            if (PlayerArmManager* m = self.Get(); m && level > m->_currentHandLevel) m->HandLevelChanged(level);
        });
    } else if (auto gm = Singleton::Get<OrvaneGame::Managers::GameManager>()) {
        _currentHandLevel = gm->CoreSaveData().HandStartLevelIndex;
    }
    ApplyBodyMaterials();
    if (auto manager = Singleton::Get<UpgradeManager>()) {
        _fireRateUpgradeDataInstance = BindUpgrade(*manager, fireRateUpgradeData, _fireRateConnection, &PlayerArmManager::IncreaseFireRate);
        _rangeUpgradeDataInstance = BindUpgrade(*manager, rangeUpgradeData, _rangeConnection, &PlayerArmManager::IncreaseRange);
    } else {
        Engine::Log::Warning("PlayerArmManager '" + gameObject().Name() + "': no upgrade manager; the base fire rate and range are used");
    }
    // The bound handlers run only at later upgrades, so the levels already reached are applied
    // here once. Without a copy the value becomes 0.
    IncreaseFireRate(_fireRateUpgradeDataInstance ? _fireRateUpgradeDataInstance->UpgradeLevel() : 0);
    IncreaseRange(_rangeUpgradeDataInstance ? _rangeUpgradeDataInstance->UpgradeLevel() : 0);
    CreateArms();
}

PlayerArmManager::UpgradeData* PlayerArmManager::BindUpgrade(UpgradeManager& manager,
                                                             const std::shared_ptr<UpgradeData>& authored,
                                                             Engine::Connection& connection,
                                                             void (PlayerArmManager::*handler)(int)) {
    connection.Disconnect();
    const std::string who = "PlayerArmManager '" + gameObject().Name() + "': ";
    if (!authored) {
        Engine::Log::Warning(who + "no upgrade asset is set; the base value is used");
        return nullptr;
    }
    UpgradeData* copy = manager.GetUpgradeData(authored->UpgradeName());
    if (!copy) {
        Engine::Log::Warning(who + "the upgrade manager has no upgrade '" + authored->UpgradeName() + "'; the base value is used");
        return nullptr;
    }
    if (copy->MaxLevel() <= 0) {
        Engine::Log::Warning(who + "upgrade '" + copy->UpgradeName() + "' has no levels (maxLevel " +
                             std::to_string(copy->MaxLevel()) + "); the base value is used");
        return nullptr;
    }
    connection = copy->OnUpgrade.Add([self = Engine::Ref<PlayerArmManager>(this), handler](int level) {
        if (PlayerArmManager* m = self.Get()) (m->*handler)(level);
    });
    return copy;
}

// Level 0 adds nothing and the copy's top level adds the whole scale, for example 5 units of
// range; levels past the top are held there.
float PlayerArmManager::UpgradeValue(const UpgradeData* copy, int level, float scale) {
    if (!copy || copy->MaxLevel() <= 0) return 0.0f;
    const float x = static_cast<float>(OrvaneCore::Helpers::Mathc::ClampedMap(level, 0, copy->MaxLevel(), 0, 1));
    // The first levels give the most.
    return scale * std::clamp(OrvaneCore::CoreMechanics::EaseHelper::EaseOutCirc(x, 1.0f), 0.0f, 1.0f);
}

void PlayerArmManager::IncreaseFireRate(int level) {
    _fireRateUpgradeValue = UpgradeValue(_fireRateUpgradeDataInstance, level, MaxFireRateUpgrade);
}

void PlayerArmManager::IncreaseRange(int level) {
    _rangeUpgradeValue = UpgradeValue(_rangeUpgradeDataInstance, level, MaxRangeUpgrade);
}

// Both bonuses shorten the turn: 6 seconds with 1 from upgrades and 0.5 from doors gives 4.5. Door
// values add up without a limit, so the result can reach zero or less; HitByTime raises it to
// MinRotateDuration before dividing by it.
float PlayerArmManager::RotateDuration() const { return fullRotateDuration - _fireRateUpgradeValue - _fireRateDoorValue; }

void PlayerArmManager::ApplyBodyMaterials() {
    Engine::MeshRenderer* body = playerCylinderRenderer.Get();
    if (!body || !playerMaterialCatalog) return;
    const auto [outside, inside] = playerMaterialCatalog->GetMaterialsOutsideInside(_currentHandLevel);
    // Slot 0 is the outside and slot 1 the inside, so both must exist before they are written. A
    // material the catalog does not supply leaves its slot as it was.
    if (body->materials.size() < 2) body->materials.resize(2);
    if (outside) body->materials[0] = *outside;
    if (inside) body->materials[1] = *inside;
}

PlayerArmManager::Arm* PlayerArmManager::SpawnArm(int level) {
    const ArmSystem::ArmLevelData* data = armCatalog ? armCatalog->GetArm(level) : nullptr;
    if (!data || data->armTemplate.IsEmpty()) {
        Engine::Log::Error("PlayerArmManager '" + gameObject().Name() + "': no arm for level " + std::to_string(level));
        return nullptr;
    }
    // As a hand's: the template is first read here, and a fault in it names the catalog's entry.
    return &gameObject().scene().Instantiate(data->armTemplate, &Holder());
}

PlayerArmManager::Hand* PlayerArmManager::SpawnHand(int level) {
    const HandSystem::HandData* data = handCatalog ? handCatalog->GetHandData(level) : nullptr;
    if (!data) {
        Engine::Log::Error("PlayerArmManager '" + gameObject().Name() + "': no hand for level " + std::to_string(level));
        return nullptr;
    }
    return Arm::SpawnHand(gameObject().scene(), *data, nullptr);
}

Engine::Transform* PlayerArmManager::SpawnSeparator(float angle) {
    if (separatorTemplate.IsEmpty()) return nullptr;
    Engine::Transform& t = gameObject().scene().Instantiate(separatorTemplate.name, &Holder()).transform();
    // The separator stays at the holder's origin and only its angle places it between two arms.
    // Callers store a null result too, which keeps the two lists matched index for index.
    t.SetLocalPosition(Engine::Vector3(0.0f));
    t.SetLocalRotation(Engine::Math::Euler(angle, 0.0f, 0.0f));
    return &t;
}

void PlayerArmManager::Wire(Arm& arm) {
    arm.SetPlayerArmManager(this);
    // The subscription lives as long as the arm's event; the handler checks that the wheel still lives.
    arm.OnNewHandAdded.Add([self = Engine::Ref<PlayerArmManager>(this)](Hand& hand, Arm& from) {
                          if (PlayerArmManager* m = self.Get()) m->ChangeArm(hand, from);
                      }).Release();
    // Listeners get the arm before it is in currentArms, so a handler cannot look it up there.
    OnNewArm.Raise(arm);
}

void PlayerArmManager::CreateArms() {
    // Five arms give a step of 72 degrees: arms at 0, 72, 144, 216 and 288, separators half a step
    // further on, from 36. The test avoids dividing by zero when no arms are wanted.
    const float step = armCount > 0 ? 360.0f / static_cast<float>(armCount) : 0.0f;
    for (int i = 0; i < armCount; ++i) {
        Arm* arm = SpawnArm(_currentHandLevel);
        if (!arm) return;
        const float angle = step * static_cast<float>(currentArms.size());
        arm->transform().SetLocalPosition(LayoutPosition(angle));
        arm->transform().SetLocalRotation(Engine::Math::Euler(angle, 0.0f, 0.0f));
        Wire(*arm);
        Engine::Transform* sep = SpawnSeparator(angle + step / 2.0f);
        arm->SetSeperator(sep);
        currentArms.emplace_back(arm);
        _currentSeparators.emplace_back(sep);
    }
}

void PlayerArmManager::AddArm(int, int count) {
    for (int k = 0; k < count; ++k) {
        Arm* arm = SpawnArm(_currentHandLevel);
        if (!arm) return;
        // Counted only after the spawn succeeded, so a failure leaves no gap in the spacing. Going
        // from 5 to 6 arms narrows the step from 72 to 60 degrees.
        armCount += 1;
        const float step = 360.0f / static_cast<float>(armCount);
        arm->transform().SetLocalPosition(Engine::Vector3(0.0f, armDistance, 0.0f));
        arm->transform().SetLocalRotation(Engine::Math::Euler(step, 0.0f, 0.0f));
        Wire(*arm);
        // The new arm takes index 0 and pushes the rest up by one, so with six arms the former
        // first slides from 0 to 60 degrees and the former last from 288 to 300. Its separator
        // goes to the front as well.
        currentArms.insert(currentArms.begin(), Engine::Ref<Arm>(arm));
        Engine::Transform* sep = SpawnSeparator(0.0f);
        _currentSeparators.insert(_currentSeparators.begin(), Engine::Ref<Engine::Transform>(sep));
        arm->SetSeperator(sep);
        arm->transform().SetLocalScale(Engine::Vector3(0.0f));
        arm->PlayArmParticle();
        for (size_t j = 0; j < currentArms.size(); ++j) {
            Arm* a = currentArms[j].Get();
            if (!a) continue;
            const float angle = step * static_cast<float>(j);
            // The last rotation is the separator's target, half a step past its arm as in
            // CreateArms.
            a->LerpLocalPosAndRot(1.0f, LayoutPosition(angle), Engine::Math::Euler(angle, 0.0f, 0.0f),
                                  Engine::Math::Euler(angle + step / 2.0f, 0.0f, 0.0f));
        }
        arm->SetScale(Engine::Vector3(1.0f), 1.0f);
    }
}

void PlayerArmManager::AddHand(int level, int count) {
    if (count <= 0) return;
    std::vector<Engine::Ref<Arm>> order;
    for (const auto& ref : currentArms)
        if (ref) order.push_back(ref);
    // Dead references were dropped above because the comparison dereferences both sides. With
    // levels 3, 1, 2, 1 and a count of 2, the second and fourth arms get the hands.
    std::stable_sort(order.begin(), order.end(), [](const Engine::Ref<Arm>& a, const Engine::Ref<Arm>& b) {
        return a->Level() < b->Level();
    });
    const size_t n = std::min(order.size(), static_cast<size_t>(count));
    // Walks its own list: an exchange that ends at once may already replace an arm of the wheel.
    for (size_t i = 0; i < n; ++i) {
        Arm* arm = order[i].Get();
        if (!arm) continue;
        if (Hand* hand = SpawnHand(level)) arm->AddHand(*hand, false);
    }
}

void PlayerArmManager::HandLevelChanged(int level) {
    // A direct call with a smaller level cannot lower it. The level is stored before the event is
    // raised and the body coloured, so both see the new value.
    _currentHandLevel = std::max(_currentHandLevel, level);
    OnHandLevelChanged.Raise();
    ApplyBodyMaterials();
    // Each instant exchange replaces its arm in the wheel, so the walk goes over a copy of the list.
    const std::vector<Engine::Ref<Arm>> arms = currentArms;
    for (const auto& ref : arms) {
        Arm* arm = ref.Get();
        if (!arm || arm->Level() >= MaxArmLevel) continue;
        // Each arm climbs one step from its own level, not to the hand level: an arm at 4 gets a
        // level 5 hand even when the hand level is 9.
        if (Hand* hand = SpawnHand(arm->Level() + 1)) arm->AddHand(*hand, true);
    }
}

// Of the hand only the level is used, to pick the new arm from the catalog. The replacement takes
// over the old index and separator, so wheel order and arm count stay the same.
void PlayerArmManager::ChangeArm(Hand& hand, Arm& arm) {
    auto it = std::find_if(currentArms.begin(), currentArms.end(), [&](const Engine::Ref<Arm>& r) { return r.Get() == &arm; });
    if (it == currentArms.end()) {
        Engine::Log::Warning("PlayerArmManager: an arm that is not on the wheel asked to be replaced");
        return;
    }
    const size_t i = static_cast<size_t>(it - currentArms.begin());
    // Computed from the index instead of copied from the old arm, which may still be sliding after
    // AddArm. Index 2 of 5 gives 144 degrees.
    const float angle = 360.0f / static_cast<float>(currentArms.size()) * static_cast<float>(i);
    // Spawned before anything is removed, so a level missing from the catalog leaves the old arm
    // on the wheel.
    Arm* replacement = SpawnArm(hand.Level());
    if (!replacement) return;
    replacement->PlayArmParticle();
    replacement->SetSeperator(i < _currentSeparators.size() ? _currentSeparators[i].Get() : nullptr);
    replacement->transform().SetLocalPosition(LayoutPosition(angle));
    replacement->transform().SetLocalRotation(Engine::Math::Euler(angle, 0.0f, 0.0f));
    Wire(*replacement);
    // A swap in the bonus section (the hands level up from what they dig there) keeps the wheel throwing.
    if (arm.InBonus()) replacement->SetReadyForBonus();
    Engine::Scene::Destroy(&arm.gameObject());
    currentArms[i].Reset(replacement);
}

void PlayerArmManager::ReadyHandsForBonus() {
    for (const auto& ref : currentArms)
        if (Arm* arm = ref.Get()) arm->SetReadyForBonus();
}

void PlayerArmManager::PlayPunchAnimation() {
    for (const auto& ref : currentArms)
        if (Arm* arm = ref.Get())
            if (Hand* hand = arm->CurrentHand()) hand->PlayPunchAnimation();
}

// ---- range targets ----

void PlayerArmManager::AddRangeObj(Engine::Transform& tr) {
    const Engine::InstanceId id = tr.GetInstanceID();
    // Left and came back within one frame: it is still in range.
    std::erase(_removeKeyList, id);
    rangeObjsDict.try_emplace(id, Engine::Ref<Engine::Transform>(&tr));
}

void PlayerArmManager::RemoveRangeObj(Engine::Transform& tr) {
    const Engine::InstanceId id = tr.GetInstanceID();
    // Only queued, so a re-entry before the next update can cancel it. An id queued twice makes no
    // difference, since erasing a missing key does nothing.
    if (rangeObjsDict.contains(id)) _removeKeyList.push_back(id);
}

void PlayerArmManager::OnEnable() {
    if (RangeDetector* detector = rangeDetector.Get()) {
        _rangeEnterConnection = detector->AddTriggerEnter([this](Engine::Transform& t) { AddRangeObj(t); });
        _rangeExitConnection = detector->AddTriggerExit([this](Engine::Transform& t) { RemoveRangeObj(t); });
    }
}

void PlayerArmManager::OnDisable() {
    _rangeEnterConnection.Disconnect();
    _rangeExitConnection.Disconnect();
    _handLevelConnection.Disconnect();
    _fireRateConnection.Disconnect();
    _rangeConnection.Disconnect();
}

// ---- every frame ----

void PlayerArmManager::Update() {
    if (_disableMovement) return;
    // Done before the turning so that HitByTime does not measure objects that have left. While
    // movement is off the queue just waits.
    for (Engine::InstanceId id : _removeKeyList) rangeObjsDict.erase(id);
    _removeKeyList.clear();
    if (!_disableRotate) HitByTime();
}

void PlayerArmManager::HitByTime() {
    _fullRotateTimer += Engine::Time::DeltaTime();
    const float duration = std::max(MinRotateDuration, RotateDuration());
    // Landing exactly on the duration lets the last frame reach the full 360 degrees and lets the
    // equality test at the end start a new turn. With a duration of 3, a timer of 3.01 becomes 3
    // and the excess is dropped.
    if (_fullRotateTimer > duration) _fullRotateTimer = duration;

    // With a base of 5, 5 from upgrades and 2 from doors the reach is 12. A target 8 away makes
    // the range 8, one 0.4 away makes it MinRange, and no target leaves it at 12.
    const float fullRange = range + _rangeUpgradeValue + _rangeDoorValue;
    _currentRange = fullRange;
    _objDist = fullRange;
    OrvaneGame::InGame::Level* level = OrvaneGame::InGame::Level::Current();
    if (level) level->SetHasObject(false);
    const Engine::Vector3 from = raySource ? raySource->Position() : transform().Position();
    // Squared distances in the ground plane; one root for the nearest.
    float nearest = _objDist * _objDist;
    // Starting from the squared reach means farther objects change nothing. Height is ignored:
    // offsets of 3 in X and 4 in Z give 25, a distance of 5, whatever Y is.
    for (const auto& [id, ref] : rangeObjsDict) {
        Engine::Transform* t = ref.Get();
        if (!t) {
            // Erasing here would invalidate the loop's iterator, so destroyed targets go on the
            // list that the next update clears.
            _removeKeyList.push_back(id);
            continue;
        }
        const Engine::Vector3 p = t->Position();
        const float dx = p.x - from.x;
        const float dz = p.z - from.z;
        nearest = std::min(nearest, dx * dx + dz * dz);
    }
    _objDist = std::min(_objDist, std::sqrt(nearest));
    const bool found = _objDist < _currentRange;
    if (found) _currentRange = _objDist;   // no closer than MinRange: the clamp below
    if (level) level->SetHasObject(found);
    _currentRange = std::clamp(_currentRange, MinRange, MaxRange);

    // By index: an arm may be replaced (not added or removed) while the wheel walks it.
    for (size_t i = 0; i < currentArms.size(); ++i)
        if (Arm* arm = currentArms[i].Get()) arm->CheckMovementCases(_currentRange);
    if (PlayerRotator* rotator = playerRotator.Get()) rotator->Rotate(_fullRotateTimer / duration * 360.0f);
    if (_fullRotateTimer == duration) _fullRotateTimer = 0.0f;
}

}  // namespace Game::Scripts::InGame::Utility
