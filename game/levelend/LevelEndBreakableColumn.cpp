/*
 * Runs one breakable column of a level-end wall, from its setup by the wall to its payout.
 * Initialize takes the durability from the wall's number and connects the two detectors. Each shot
 * hand that enters lowers the durability and is destroyed; when the whole part reaches zero, Break
 * pays the reward, scaled by the income upgrade, and plays the closing effects. DestroyMe then
 * removes the detectors and takes the column off the wall's list. Initialize must therefore come
 * before any hit, as it sets both the wall and the reward.
 */
#include "game/levelend/LevelEndBreakableColumn.hpp"

#include <cmath>

#include "engine/animation/Animator.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextLabel.hpp"
#include "engine/services/Log.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/NumberText.hpp"
#include "framework/presentation/audio/AudioManager.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/arms/Hand.hpp"
#include "game/flow/ScoreManager.hpp"
#include "game/levelend/LevelEndEffects.hpp"
#include "game/levelend/LevelEndTypeBase.hpp"
#include "game/levelend/LevelEndWallDefault.hpp"
#include "game/player/detectors/HandDetector.hpp"
#include "game/player/detectors/LevelEndPlayerDetector.hpp"
#include "game/upgrades/UpgradeManager.hpp"

namespace OrvaneGame::LevelEnd {

using OrvaneCore::Managers::Singleton;

ORVANE_REGISTER_COMPONENT(LevelEndBreakableColumn)

namespace {
constexpr const char* IncomeUpgrade = "Income";
// Negative, as it is added to the full number: a weak column keeps 92 percent of it before the cut
// to a whole number.
constexpr float WeakColumnShare = -0.08f;
constexpr float BrokenStumpHeight = 0.2f;   // of the 2.5 a standing column is tall

}  // namespace

void LevelEndBreakableColumn::Fields(Engine::FieldVisitor& v) {
    v.Field("detector", &LevelEndBreakableColumn::detector);
    v.Field("mAnimator", &LevelEndBreakableColumn::mAnimator);
    v.Field("rangeTarget", &LevelEndBreakableColumn::rangeTarget);
    v.Field("levelEndPlayerDetector", &LevelEndBreakableColumn::levelEndPlayerDetector);
    v.Field("myRenderer", &LevelEndBreakableColumn::myRenderer);
    v.Field("myBreakParticleRendererList", &LevelEndBreakableColumn::myBreakParticleRendererList);
    v.Field("myText", &LevelEndBreakableColumn::myText);
    v.Field("modelRoot", &LevelEndBreakableColumn::modelRoot);
    v.Field("moneyObject", &LevelEndBreakableColumn::moneyObject);
    v.Field("hitParticle", &LevelEndBreakableColumn::hitParticle);
    v.Field("breakParticleList", &LevelEndBreakableColumn::breakParticleList);
    v.Field("successParticle", &LevelEndBreakableColumn::successParticle);
    v.Field("bulletHitSfxData", &LevelEndBreakableColumn::bulletHitSfxData);
    v.Field("breakSfxData", &LevelEndBreakableColumn::breakSfxData);
}

void LevelEndBreakableColumn::OnValidate(Engine::LoadContext& ctx) {
    // The animator is optional, so its state names are checked only when there is one; Break has a
    // fallback for a column without it.
    if (const Engine::Animator* animator = mAnimator.Get()) {
        auto s = ctx.Enter("mAnimator");
        animator->RequireNames(ctx, {HitState, CloseState}, {});
    }
}

void LevelEndBreakableColumn::Initialize(const Engine::Vector3& position, Engine::Transform& parent,
                                         LevelEndWallDefault& wall, float cubeScale, bool isWeakWall, int reward) {
    _rewardAmount = reward;
    _levelEndWallDefault.Reset(&wall);
    if (!_rigidbody) _rigidbody.Reset(gameObject().GetComponent<Engine::Rigidbody>());
    const int wallNumber = wall.WallNumberVariable();
    if (isWeakWall) {
        // In single precision and cut towards zero: 10 gives 9, 25 gives 23, 1 gives 0.
        const float weak = static_cast<float>(wallNumber) + static_cast<float>(wallNumber) * WeakColumnShare;
        _columnDurability = static_cast<float>(Engine::Math::ToIntChecked(std::trunc(weak)));
    } else {
        // Kept as a float although it starts whole, because HandHit subtracts damage from it and
        // floors the result only for display and for the break test.
        _columnDurability = static_cast<float>(wallNumber);
    }

    Engine::Transform& t = transform();
    t.SetParent(&parent, false);
    // Only x and z of the given position count; the column's base is put at height zero under its
    // parent.
    t.SetLocalPosition(Engine::Vector3(position.x, 0.0f, position.z));
    t.SetLocalRotation(Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    if (Engine::Transform* model = modelRoot.Get()) model->SetLocalScale(Engine::Vector3(cubeScale, 2.5f, cubeScale));
    if (Engine::TextLabel* label = myText.Get()) {
        Engine::Transform& lt = label->transform();
        const Engine::Vector3 at = lt.LocalPosition();
        // The label keeps its own x and moves back along z by half the column's width: a cubeScale
        // of 2 shifts it by -1.
        lt.SetLocalPosition(Engine::Vector3(at.x, 2.1f, at.z - 0.5f * cubeScale));
        lt.SetLocalScale(Engine::Vector3(1.0f, 2.5f, 1.0f));
        label->text = OrvaneCore::Helpers::ToDisplayText(_columnDurability);
    }
    if (Engine::GameObject* money = moneyObject.Get()) money->transform().SetLocalPosition(Engine::Vector3(0.0f, 2.9f, 0.0f));

    // Dropping the old connections first means a repeated setup does not leave them in place, and
    // a missing detector leaves its connection closed.
    _handEnter.Disconnect();
    _playerEnter.Disconnect();
    if (auto* d = detector.Get()) _handEnter = d->TriggerEnter.Add([this](Hand& hand) { HandHit(hand); });
    if (auto* d = levelEndPlayerDetector.Get())
        _playerEnter = d->TriggerEnter.Add([this](Player::PlayerManager& p) { FireOnPlayerHit(p); });
}

void LevelEndBreakableColumn::SetColor(const Engine::Color& color, const Engine::Color& breakColor) {
    if (Engine::MeshRenderer* r = myRenderer.Get()) r->SetColor(color);
    for (const auto& p : myBreakParticleRendererList) {
        if (Engine::ParticleSystem* s = p.Get()) {
            s->startColor = breakColor;
            // The end colour keeps its own alpha, so a fade set up on the particle system survives
            // the recolouring; the start colour takes breakColor whole.
            s->endColor = Engine::Color(breakColor.r, breakColor.g, breakColor.b, s->endColor.a);
        }
    }
}

void LevelEndBreakableColumn::HandHit(Hand& hand) {
    // The broken check also keeps a second hand that arrives after the break from paying the
    // reward again.
    if (_broken || !hand.HasShot()) return;   // a hand still held passes through
    // The damage has to be read before the hand is destroyed on the next line.
    _columnDurability -= hand.Damage();
    Engine::Scene::Destroy(&hand.gameObject());
    if (bulletHitSfxData) bulletHitSfxData->PlaySfx();
    if (LevelEndWallDefault* wall = _levelEndWallDefault.Get()) PlayUnder(hitParticle.Get(), wall->transform());
    else PlayWithChildren(hitParticle.Get());

    // Only the whole part counts. A durability of 5 hit for 3.5 leaves 1.5, so the label shows 1
    // and the column stands; 0.5 left floors to 0 and breaks it.
    const float remaining = std::floor(_columnDurability);
    if (remaining > 0.0f) {
        if (Engine::TextLabel* label = myText.Get())
            label->text = OrvaneCore::Helpers::ToDisplayText(Engine::Math::ToIntChecked(remaining));
        if (Engine::Animator* a = mAnimator.Get()) a->CrossFade(HitState, 0.0f);
        return;
    }
    Break();
}

// Gives the share added on top of the plain reward, so the 0 returned without the upgrade means no
// bonus, not no pay.
float LevelEndBreakableColumn::IncomeSum() const {
    auto upgrades = Singleton::Get<InGame::UpgradeSystem::UpgradeManager>();
    if (const auto* income = upgrades ? upgrades->GetUpgradeData(IncomeUpgrade) : nullptr)
        return income->GetTotalRealValue();
    // Without the upgrade the column pays its plain reward; the section says so once, not per column.
    const LevelEndWallDefault* wall = _levelEndWallDefault.Get();
    // The section remembers whether the error was reported. A column without a section has nowhere
    // to ask, so it logs on each call.
    LevelEndTypeBase* section = wall ? wall->BonusType.Get() : nullptr;
    if (!section || section->TakeMissingIncomeReport())
        Engine::Log::Error("The upgrade 'Income' is missing: level-end columns pay their reward unscaled.");
    return 0.0f;
}

void LevelEndBreakableColumn::Break() {
    // Set before the payout and the calls to other objects, so a hit that arrives during them is
    // turned away by HandHit.
    _broken = true;
    const float reward = static_cast<float>(_rewardAmount);
    // A reward of 10 with an income share of 0.25 gives 12.5, which rounds to 12; a share of 0.75
    // gives 17.5, which rounds to 18.
    const float pay = reward * IncomeSum() + reward;   // single precision, as the price tables are
    const float paid = static_cast<float>(Engine::Math::RoundToIntChecked(pay));   // halves to even
    if (auto score = Singleton::Get<Managers::ScoreManager>()) score->IncreaseScore(paid);
    // The section is told the rounded amount, the same one the score received, so its tally can
    // match the money paid.
    if (const LevelEndWallDefault* wall = _levelEndWallDefault.Get())
        if (LevelEndTypeBase* section = wall->BonusType.Get()) section->CountBrokenColumn(paid);

    if (Engine::Animator* a = mAnimator.Get()) {
        a->CrossFade(CloseState, 0.0f);
    } else if (Engine::Transform* model = modelRoot.Get()) {
        // A column without its closing animation still has to read as broken: it sinks to a stump.
        const Engine::Vector3 scale = model->LocalScale();
        model->SetLocalScale(Engine::Vector3(scale.x, BrokenStumpHeight, scale.z));
    }
    // The detector is switched off and its handler disconnected, so this column takes no more
    // hands.
    if (auto* d = detector.Get()) d->SetEnabled(false);
    _handEnter.Disconnect();
    if (Engine::GameObject* target = rangeTarget.Get()) Engine::Scene::Destroy(target);
    if (breakSfxData) breakSfxData->PlaySfx();
    // These effects are played under the wall, not under the broken column; without a wall they
    // are skipped.
    if (LevelEndWallDefault* wall = _levelEndWallDefault.Get()) {
        for (const auto& p : breakParticleList) PlayUnder(p.Get(), wall->transform());
        for (const auto& p : successParticle) PlayUnder(p.Get(), wall->transform());
    }
    if (Engine::GameObject* money = moneyObject.Get()) money->SetActive(false);
    if (Engine::TextLabel* label = myText.Get()) label->gameObject().SetActive(false);
    DestroyMe();
}

void LevelEndBreakableColumn::DestroyMe() {
    if (auto audio = Singleton::Get<OrvaneCore::Managers::AudioManager>()) audio->ResetPitch();
    // The handler is disconnected before its detector is destroyed, so OnPlayerHit can no longer
    // be raised through it.
    _playerEnter.Disconnect();
    Engine::Scene::DestroyPartOf(gameObject(), levelEndPlayerDetector.Get());
    Engine::Scene::DestroyPartOf(gameObject(), detector.Get());
    // Telling the wall is the last step, so nothing here touches the column after the wall has
    // dropped it.
    if (LevelEndWallDefault* wall = _levelEndWallDefault.Get()) wall->RemoveCubeOnList(*this);
}

void LevelEndBreakableColumn::FireOnPlayerHit(Player::PlayerManager&) {
    // Disconnecting before the event is raised makes it fire once per setup, even if a listener
    // causes another contact; Initialize connects it again.
    _playerEnter.Disconnect();
    OnPlayerHit.Raise();
}

}  // namespace OrvaneGame::LevelEnd
