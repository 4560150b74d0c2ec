/*
 * Turns hand hits into lit stars and shows the upgrade value they add up to. Awake builds the star
 * row and then the title. Each accepted hit raises the target _totalFillValue and starts a tween
 * that moves the shown _fill towards it; when the bar is full, FillStep lights the current star,
 * whose event reaches StarActivated and updates the totals and the title. When the player enters,
 * the door raises OnPlayerEnter and destroys itself.
 */
#include "game/doors/StarUpgradeDoor.hpp"

#include <cmath>
#include <string>

#include "engine/animation/Animator.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/FillBar.hpp"
#include "engine/render/MaterialField.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextLabel.hpp"
#include "engine/services/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "framework/helpers/Mathc.hpp"
#include "framework/helpers/NumberText.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/arms/Hand.hpp"
#include "game/doors/DoorStar.hpp"
#include "game/doors/DoorStarGroup.hpp"
#include "game/doors/DoorStarGroupCatalogue.hpp"
#include "game/doors/StarValueCatalogue.hpp"
#include "game/doors/UpgradeDoorDescriptions.hpp"

namespace OrvaneGame::InGame::Interactable::DoorSystem {

ORVANE_REGISTER_COMPONENT(StarUpgradeDoor)

void StarUpgradeDoor::Fields(Engine::FieldVisitor& v) {
    BaseInteractable::Fields(v);
    v.Field("bulletHitType", &StarUpgradeDoor::bulletHitType);
    v.Field("upgradeType", &StarUpgradeDoor::upgradeType);
    v.Field("overrideFilledStar", &StarUpgradeDoor::overrideFilledStar);
    v.Field("overrideFilledStarCount", &StarUpgradeDoor::overrideFilledStarCount);
    v.Field("starMoldMaterial", &StarUpgradeDoor::starMoldMaterial);
    v.Field("doorStarGroupCatalogue", &StarUpgradeDoor::doorStarGroupCatalogue);
    v.Field("starValueCatalogue", &StarUpgradeDoor::starValueCatalogue);
    v.Field("starGroupParent", &StarUpgradeDoor::starGroupParent);
    v.Field("upgradeDoorDescription", &StarUpgradeDoor::upgradeDoorDescription);
    v.Field("doorTitleText", &StarUpgradeDoor::doorTitleText);
    v.Field("fillImage", &StarUpgradeDoor::fillImage);
    v.Field("animator", &StarUpgradeDoor::animator);
    v.Field("playerEnterParticle", &StarUpgradeDoor::playerEnterParticle);
    v.Field("bulletEnterParticle", &StarUpgradeDoor::bulletEnterParticle);
    v.Field("playerEnterSfxData", &StarUpgradeDoor::playerEnterSfxData);
    v.Field("bulletEnterSfxData", &StarUpgradeDoor::bulletEnterSfxData);
    v.Field("starActivatedSfxData", &StarUpgradeDoor::starActivatedSfxData);
    v.Field("stopMoverOnShot", &StarUpgradeDoor::stopMoverOnShot);
}

void StarUpgradeDoor::OnValidate(Engine::LoadContext& ctx) {
    if (!doorStarGroupCatalogue) {
        auto s = ctx.Enter("doorStarGroupCatalogue");
        ctx.Error("a star door needs its star rows");
    }
    if (!starValueCatalogue) {
        auto s = ctx.Enter("starValueCatalogue");
        ctx.Error("a star door needs the values of its stars");
    }
    // Every star in a row needs both a fill limit and a value, so a longest row of 5 stars needs
    // at least 5 entries in each list.
    if (doorStarGroupCatalogue && starValueCatalogue) {
        const size_t longest = static_cast<size_t>(doorStarGroupCatalogue->LongestRow());
        auto s = ctx.Enter("starValueCatalogue");
        if (starValueCatalogue->FillValueLimit().size() < longest || starValueCatalogue->UpgradeValue().size() < longest)
            ctx.Error("the star values cover " + std::to_string(starValueCatalogue->FillValueLimit().size()) +
                      " fill limits and " + std::to_string(starValueCatalogue->UpgradeValue().size()) +
                      " values, but the longest star row has " + std::to_string(longest) + " stars");
    }
    if (const Engine::Animator* a = animator.Get()) {
        auto s = ctx.Enter("animator");
        a->RequireNames(ctx, {DoorEffects::BoingState}, {});
    }
}

// The title comes last because it prints the total that InstantiateStars works out.
void StarUpgradeDoor::Awake() {
    BaseInteractable::Awake();
    SetFill(0.0f);
    InstantiateStars();
    UpdateDoorTitle();
}

// The tween calls back into this door through a plain pointer, so it must not go on running once
// the door is disabled.
void StarUpgradeDoor::OnDisable() { _fillTween.Kill(); }

float StarUpgradeDoor::Fill() const { return _fill; }

void StarUpgradeDoor::SetFill(float fill) {
    // The fill is kept here as well as in the bar, so the counting in FillStep works on a door
    // without a fillImage.
    _fill = fill;
    if (Engine::FillBar* bar = fillImage.Get()) bar->SetFillAmount(fill);
}

void StarUpgradeDoor::InstantiateStars() {
    const auto* groupTemplate = doorStarGroupCatalogue ? doorStarGroupCatalogue->GetStarGroup(1) : nullptr;
    if (!groupTemplate || groupTemplate->IsEmpty() || !starValueCatalogue) {
        Engine::Log::Error("StarUpgradeDoor '" + gameObject().Name() + "': no star row to show");
        return;
    }
    // Without a starGroupParent the row hangs directly under the door.
    Engine::Transform* parent = starGroupParent ? starGroupParent.Get() : &transform();
    Engine::GameObject& groupObject = gameObject().scene().Instantiate(groupTemplate->name, parent);
    DoorStarGroup* group = groupObject.GetComponent<DoorStarGroup>();
    if (!group) {
        Engine::Log::Error("Template '" + groupTemplate->name + "' has no DoorStarGroup");
        // A row without its group component cannot be used, so the new object is removed rather
        // than left standing on the door.
        Engine::Scene::Destroy(&groupObject);
        return;
    }
    _currentDoorStarGroup.Reset(group);
    group->Init(*starValueCatalogue, starMoldMaterial);
    // These stars are lit before the loop below subscribes to them, so each is counted once, by
    // the IsFilled check, and not a second time through StarActivated.
    if (overrideFilledStar) group->ActivateStarts(overrideFilledStarCount);

    for (const auto& ref : group->DoorStarList()) {
        DoorStar* star = ref.Get();
        if (!star) continue;
        _starConnections.push_back(star->OnStarActivated.Add([this](DoorStar& s) { StarActivated(s); }));
        if (star->IsFilled()) {
            ++_filledStarCount;
            _totalStarUpgradeValue += star->UpgradeValue();
        }
    }
    // At first the title promises what the next star brings in total. With every star lit there is no next
    // one (the row's last star stays current), so nothing is added twice.
    _nextTotalStarUpgradeValue += _totalStarUpgradeValue;
    // With star values 1, 2 and 3 and the first two already lit, the total is 3 and the title
    // starts at 6.
    if (DoorStar* current = group->CurrentDoorStar(); current && !current->IsFilled())
        _nextTotalStarUpgradeValue += current->UpgradeValue();
}

void StarUpgradeDoor::UpdateDoorTitle() {
    // Rounds down, so 2.9 shows as +2; zero gets no plus sign.
    const int v = Engine::Math::ToIntChecked(std::floor(_nextTotalStarUpgradeValue));
    const std::string description = upgradeDoorDescription ? upgradeDoorDescription->GetDescription(upgradeType) : "";
    if (Engine::TextLabel* label = doorTitleText.Get())
        label->text = (v > 0 ? "+" : "") + OrvaneCore::Helpers::ToDisplayText(v) + " " + description;
}

void StarUpgradeDoor::BulletEnterEffects(const Engine::Vector3& bulletPosition) {
    DoorEffects::PlaySfx(bulletEnterSfxData);
    DoorEffects::Boing(animator.Get());
    DoorEffects::PlayAt(bulletEnterParticle.Get(), bulletPosition);
}

void StarUpgradeDoor::HandTriggerEnter(Hand& hand) {
    // A hand that TakeHand refuses has no effect at all, not even on the first-shot event.
    if (!DoorEffects::TakeHand(hand, _hands)) return;
    // Raised at most once per door, and also when there is no star row or every star is already
    // lit.
    if (!_hasFirstShot) {
        _hasFirstShot = true;
        OnFirstShot.Raise(*this);
    }
    DoorStarGroup* group = _currentDoorStarGroup.Get();
    const bool someDark = group && !group->AllFilled();
    if (someDark) BulletEnterEffects(hand.transform().Position());

    // Either the hand's damage counts or each hit counts as 1, whatever the damage.
    const float counted = bulletHitType == BulletHitType::BulletDamage ? hand.Damage() : 1.0f;
    DoorStar* current = group ? group->CurrentDoorStar() : nullptr;
    if (!current || !someDark) return;
    // One hit adds at most one whole star.
    _totalFillValue += static_cast<float>(
        OrvaneCore::Helpers::Mathc::ClampedMap(counted, 0.0, current->FillValueLimit(), 0.0, 1.0));

    // A new hit replaces the running tween but loses nothing, since the target keeps adding up: if
    // two quarter hits come quickly and the bar has only reached 0.1, the second tween runs from
    // 0.1 to 0.5.
    _fillTween.Kill();
    const float from = _fill;
    _fillTween = Engine::Tweens::Get().Value(0.0f, 1.0f, FillSeconds, [this, from](float u) { FillStep(from, u); });
    _fillTween.SetLink(gameObject());
}

void StarUpgradeDoor::FillStep(float from, float u) {
    SetFill(from + Engine::Math::Clamp01(u) * (_totalFillValue - from));
    // A target of 1.25 passes 1 before the tween ends, and the star lights at that moment.
    if (_fill < 1.0f) return;
    // Must stop before the target is reset below; another step would work with the old start and
    // the new target and move the bar again.
    _fillTween.Kill();
    DoorStarGroup* group = _currentDoorStarGroup.Get();
    // Lit before AllFilled is asked below, so the last star leaves the bar full while an earlier
    // one empties it for the next star.
    if (DoorStar* star = group ? group->CurrentDoorStar() : nullptr) star->ActivateStar();
    // Whatever went past the full bar is dropped.
    const float rest = group && group->AllFilled() ? 1.0f : 0.0f;
    _totalFillValue = rest;
    SetFill(rest);
    DoorEffects::PlaySfx(starActivatedSfxData);
}

void StarUpgradeDoor::StarActivated(DoorStar& star) {
    ++_filledStarCount;
    _totalStarUpgradeValue += star.UpgradeValue();
    // From here on the title shows what has been earned, not what the next star would bring. With
    // values 1 and 2 it opens at +1, stays at +1 after the first star and reaches +3 after the
    // second.
    _nextTotalStarUpgradeValue = _totalStarUpgradeValue;
    UpdateDoorTitle();
    OnStarActivated.Raise(star);
}

void StarUpgradeDoor::PlayerEnterEffects(PlayerManager&) {
    DoorEffects::ResetPitch();
    // A door without a lit star is passed without sound or particles, though the pitch has been
    // reset by then.
    if (_filledStarCount < 1) return;
    DoorEffects::PlaySfx(playerEnterSfxData);
    DoorEffects::PlayLeftBehind(playerEnterParticle.Get());
}

void StarUpgradeDoor::PlayerTriggerEnter(PlayerManager& player) {
    PlayerEnterEffects(player);
    RemoveAllListener();
    // A listener of OnPlayerEnter may destroy the door itself, so the object is held through a Ref
    // and looked up again after the raise, without touching the door's members.
    const Engine::Ref<Engine::GameObject> self(&gameObject());
    OnPlayerEnter.Raise();
    if (Engine::GameObject* obj = self.Get()) Engine::Scene::Destroy(obj);
}

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
