/*
 * Runs a door whose gauge is pumped by slaps and whose hand level goes to the player on entry.
 * Awake fixes the starting level and drain and builds the pictures; OnEnable connects the two
 * triggers. A slap only leaves its strength in _impactVal, and the next Tick moves it into
 * _handImpactValue, works out the gauge, moves arrow and glass, and calls LevelUpDoor when they
 * meet high enough. The player's entry sets _interactedWithPlayer, which stops Tick, so the gauge
 * can no longer raise a level already handed over.
 */
#include "game/doors/HandDoor.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/TextLabel.hpp"
#include "framework/analytics/DefaultValueKeys.hpp"
#include "framework/analytics/PublisherExtension.hpp"
#include "framework/analytics/RemoteKeys.hpp"
#include "framework/helpers/Mathc.hpp"
#include "framework/helpers/NumberText.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/arms/GroundButton.hpp"
#include "game/arms/Hand.hpp"
#include "game/doors/HandDoorImageHolder.hpp"
#include "game/doors/HandLevelImageCatalog.hpp"
#include "game/flow/RandomLevelRound.hpp"
#include "game/player/PlayerManager.hpp"
#include "game/player/detectors/PlayerDetector.hpp"

namespace OrvaneGame::InGame {

using OrvaneCore::Analytics::DefaultValueKeys;
using OrvaneCore::Analytics::PublisherExtension;
using OrvaneCore::Analytics::RemoteKeys;

ORVANE_REGISTER_COMPONENT(HandDoor)

void HandDoor::Fields(Engine::FieldVisitor& v) {
    v.Field("staminaHardness", &HandDoor::staminaHardness);
    v.Field("startHandLevel", &HandDoor::startHandLevel);
    v.Field("handCount", &HandDoor::handCount);
    v.Field("playerDetector", &HandDoor::playerDetector);
    v.Field("handLevelTextField", &HandDoor::handLevelTextField);
    v.Field("arrow", &HandDoor::arrow);
    v.Field("glass", &HandDoor::glass);
    v.Field("groundButton", &HandDoor::groundButton);
    v.Field("mAnimator", &HandDoor::mAnimator);
    v.Field("handLevelImageCatalog", &HandDoor::handLevelImageCatalog);
    v.Field("handImageSpawnRoot", &HandDoor::handImageSpawnRoot);
    v.Field("handImageHolder", &HandDoor::handImageHolder);
    v.Field("handImageTemplate", &HandDoor::handImageTemplate);
    v.Field("levelUpSfx", &HandDoor::levelUpSfx);
}

void HandDoor::OnValidate(Engine::LoadContext& ctx) {
    // The finite test is needed besides the comparison, because NaN < 0 is false and would pass.
    if (!std::isfinite(staminaHardness) || staminaHardness < 0.0f) {
        auto s = ctx.Enter("staminaHardness");
        ctx.Error("staminaHardness must be a number of at least 0");
    }
    if (startHandLevel < 1 || startHandLevel > MaxHandLevel) {
        auto s = ctx.Enter("startHandLevel");
        ctx.Error("startHandLevel must lie in 1.." + std::to_string(MaxHandLevel));
    }
    if (handCount < 1) {
        auto s = ctx.Enter("handCount");
        ctx.Error("handCount must be at least 1");
    }
    if (!groundButton) {
        auto s = ctx.Enter("groundButton");
        ctx.Error("a hand door needs the ground button that pumps its gauge");
    }
    if (!arrow || !glass) {
        // Files the error under the missing one; with both missing that is the arrow.
        auto s = ctx.Enter(arrow ? "glass" : "arrow");
        ctx.Error("a hand door needs both its arrow and its glass");
    }
    // One hand needs no copies, so the template is demanded only from two hands up, and only if
    // there is a first picture.
    if (handCount > 1 && handImageHolder && handImageTemplate.IsEmpty()) {
        auto s = ctx.Enter("handImageTemplate");
        ctx.Error("a door giving more than one hand needs the template of its extra pictures");
    }
    // The animator is optional, but the door plays these three states by name, so one that is set
    // must have them.
    if (const Engine::Animator* animator = mAnimator.Get()) {
        auto s = ctx.Enter("mAnimator");
        animator->RequireNames(ctx, {HandState, LevelUpState, CloseState}, {});
    }
}

bool HandDoor::RandomHandIncreaseEnable() {
    return PublisherExtension::GetRemoteBool(RemoteKeys::RandomHandIncreaseEnable, DefaultValueKeys::RandomHandIncreaseEnable);
}

bool HandDoor::RandomHandStaminaHardnessEnable() {
    return PublisherExtension::GetRemoteBool(RemoteKeys::RandomHandStaminaHardnessEnable,
                                             DefaultValueKeys::RandomHandStaminaHardnessEnable);
}

float HandDoor::RandomStaminaHardnessMultiplier() {
    return PublisherExtension::GetRemoteFloat(RemoteKeys::RandomStaminaHardnessMultiplier,
                                              DefaultValueKeys::RandomStaminaHardnessMultiplier);
}

// Changes the authored fields themselves, so it must run once, before Awake copies them; a second
// call would add the round again. A round of 0 or less leaves the door as authored. With the level
// raise enabled, a start of 3 in round 4 gives 7, and 18 in round 5 stops at 20.
void HandDoor::ApplyRandomLevel() {
    const int round = OrvaneGame::Managers::RandomLevelRound::Current();
    _isRandom = round > 0;
    if (!_isRandom) return;
    // The setting is added once per round and does not scale the old value: hardness 1 with a
    // setting of 0.5 in round 4 becomes 1 + 2 = 3.
    if (RandomHandStaminaHardnessEnable()) staminaHardness += RandomStaminaHardnessMultiplier() * static_cast<float>(round);
    // In 64 bits: a round near the int limit must not wrap the level below its start.
    if (RandomHandIncreaseEnable())
        startHandLevel = static_cast<int>(std::min<long long>(static_cast<long long>(startHandLevel) + round, MaxHandLevel));
}

// The order matters: the random round changes the fields copied below it, and the pictures must be
// listed before SetHandLevelImages walks them.
void HandDoor::Awake() {
    ApplyRandomLevel();
    _buttonMover.Bind(gameObject(), groundButton.Get());
    _currentStaminaHardness = staminaHardness;
    LayOutPictures();
    _handLevelIndex = startHandLevel;
    SetHandLevelText();
    SetHandLevelImages();
}

// Puts the first picture in the list, then one copy for each further hand. With two hands the pair
// stands at -0.72 and 0.72; with three the first keeps its place and the copies go to 0.95 and
// -0.95.
void HandDoor::LayOutPictures() {
    _currentHandImages.clear();
    ImageHolder* first = handImageHolder.Get();
    if (first) _currentHandImages.emplace_back(first);
    if (handCount <= 1 || handImageTemplate.IsEmpty()) return;
    Engine::Transform* root = handImageSpawnRoot.Get();
    for (int i = 1; i < handCount; ++i) {
        Engine::GameObject& copy = gameObject().scene().Instantiate(handImageTemplate.name, root);
        auto* holder = copy.GetComponent<ImageHolder>();
        Engine::Transform& t = copy.transform();
        if (handCount == 2) {
            t.SetLocalPosition(Engine::Vector3(0.72f, 0.0f, 0.0f));
            if (first) first->transform().SetLocalPosition(Engine::Vector3(-0.72f, 0.0f, 0.0f));
        } else if (handCount == 3) {
            t.SetLocalPosition(Engine::Vector3(i == 1 ? 0.95f : -0.95f, 0.0f, 0.0f));
        } else {
            continue;   // more than three hands: the copies are made but not laid out
        }
        // Only listed pictures are scaled below and recoloured when the level changes.
        if (holder) _currentHandImages.emplace_back(holder);
    }
    const float scale = handCount == 3 ? 0.6f : handCount == 2 ? 0.72f : 1.0f;
    if (handCount == 2 || handCount == 3)
        for (const auto& ref : _currentHandImages)
            if (ImageHolder* h = ref.Get()) h->transform().SetLocalScale(Engine::Vector3(scale));
}

void HandDoor::OnEnable() {
    if (auto* b = groundButton.Get()) _handEnter = b->OnTriggerWithHand.Add([this](Hand& hand) { TriggerEnterWithHand(hand); });
    if (auto* d = playerDetector.Get())
        _playerEnter = d->TriggerEnter.Add([this](OrvaneGame::Player::PlayerManager& p) { TriggerEnterWithPlayer(p); });
}

// Undoes OnEnable. The handlers capture a bare this, so they must not stay connected while the
// door is out of use.
void HandDoor::OnDisable() {
    _handEnter.Disconnect();
    _playerEnter.Disconnect();
}

void HandDoor::SetHandLevelText() {
    if (Engine::TextLabel* label = handLevelTextField.Get()) label->text = OrvaneCore::Helpers::ToDisplayText(_handLevelIndex);
}

// Without a catalog the sprite is null, and Show then leaves the pictures as they are.
void HandDoor::SetHandLevelImages() {
    const Engine::UI::Sprite* sprite = handLevelImageCatalog ? handLevelImageCatalog->GetHandLevelSprite(_handLevelIndex) : nullptr;
    for (const auto& ref : _currentHandImages)
        if (ImageHolder* h = ref.Get()) h->Show(sprite);
}

// Stores the strength instead of adding it to the push here, so a second slap before the next Tick
// replaces the first. Slaps in different frames do add up, in Tick.
void HandDoor::TriggerEnterWithHand(Hand& hand) {
    _impactVal = hand.Damage();
    if (Engine::Animator* a = mAnimator.Get()) a->CrossFade(HandState, 0.0f);
}

void HandDoor::Update() { Tick(Engine::Time::DeltaTime()); }

void HandDoor::Tick(float dt) {
    if (_interactedWithPlayer) return;
    using Engine::Math::Clamp01;
    // Takes the waiting slap exactly once; a strength of 0 or less never reaches the push.
    if (_impactVal > 0.0f) {
        _handImpactValue += _impactVal;
        _impactVal = 0.0f;
    }
    float& s = _currentStaminaValue;
    // Drain and push each move the gauge by a fraction of the distance to their own end, so a
    // steady push settles where the two balance, at about 50 * push / (push + hardness). Hardness
    // 1 and push 4 hold it near 40, too low for a level-up. Once _willLevelUp is set the gauge
    // stays frozen, so it cannot drain while arrow and glass are still climbing.
    if (!_willLevelUp) {
        s += (0.0f - s) * Clamp01(dt * _currentStaminaHardness);
        s += (_maxStaminaValue - s) * Clamp01(dt * _handImpactValue);
    }
    if (_handImpactValue <= 0.0f) {
        _handImpactTimer = 0.0f;
    } else {
        if (s >= _maxStaminaValue) _willLevelUp = true;
        _handImpactTimer += dt;
        // After the hold time the push shrinks by a share of what is left, so it fades ever more
        // slowly.
        if (_handImpactTimer > PushHoldSeconds) _handImpactValue += (0.0f - _handImpactValue) * Clamp01(dt * PushFadeRate);
        if (_handImpactValue <= 0.0f) _handImpactTimer = 0.0f;
    }
    Engine::Transform* arrowT = arrow.Get();
    Engine::Transform* glassT = glass.Get();
    if (!arrowT || !glassT) return;
    // A gauge of 25 out of 50 asks for a height of 2.45. This is the arrow's goal, not its present
    // position.
    const float h = static_cast<float>(OrvaneCore::Helpers::Mathc::ClampedMap(s, 0.0, _maxStaminaValue, 0.0, ArrowTop));
    arrowT->SetLocalPosition(Engine::Math::Lerp(arrowT->LocalPosition(), Engine::Vector3(0.0f, h, 0.0f), Clamp01(dt * ArrowSpeed)));
    const Engine::Vector3 arrowAt = arrowT->LocalPosition();
    const float gap = std::fabs(arrowAt.y - glassT->LocalPosition().y);
    // The gap counts as at least 3, so the glass closes in at three times the arrow's rate or more
    // and can catch it. At dt 0.02 the arrow covers 0.1 of its distance and the glass at least
    // 0.3.
    glassT->SetLocalPosition(Engine::Math::Lerp(glassT->LocalPosition(), arrowAt, Clamp01(std::max(gap, 3.0f) * dt * ArrowSpeed)));
    const Engine::Vector3 glassAt = glassT->LocalPosition();
    const bool caught = Engine::Math::Distance(glassAt, arrowAt) <= CatchDistance;
    // At rest both parts sit on the origin with no distance between them, which must not count as
    // a catch.
    const bool atOrigin = glassAt == Engine::Vector3(0.0f);
    // A goal above 4.5 of 4.9 means a gauge above roughly 45.9, so the level can rise without the
    // gauge being completely full or _willLevelUp being set.
    if (caught && h > LevelUpHeight && !atOrigin) LevelUpDoor();
}

// Starts the next round of pumping from nothing. The push is cleared along with the gauge, or the
// old slaps would go on filling it. The drain grows from 1 to 1.5 to 2.25 and so on, even when the
// level is already held at the top.
void HandDoor::LevelUpDoor() {
    if (levelUpSfx) levelUpSfx->PlaySfx();
    _handImpactValue = 0.0f;
    _currentStaminaHardness *= HardnessPerLevel;
    // No hand is stronger than the top level: the door never promises more than its hands will be.
    _handLevelIndex = std::min(_handLevelIndex + 1, MaxHandLevel);
    _currentStaminaValue = 0.0f;
    if (Engine::Transform* t = arrow.Get()) t->SetLocalPosition(Engine::Vector3(0.0f));
    if (Engine::Transform* t = glass.Get()) t->SetLocalPosition(Engine::Vector3(0.0f));
    _willLevelUp = false;
    if (Engine::Animator* a = mAnimator.Get()) a->CrossFade(LevelUpState, 0.0f);
    SetHandLevelText();
    SetHandLevelImages();
}

void HandDoor::TriggerEnterWithPlayer(OrvaneGame::Player::PlayerManager& playerManager) {
    if (_interactedWithPlayer) return;
    // Set before anything is handed over, so a repeated trigger cannot give the hands twice.
    _interactedWithPlayer = true;
    playerManager.AddHand(_handLevelIndex, handCount);
    if (Engine::Animator* a = mAnimator.Get()) a->CrossFade(CloseState, 0.0f);
    if (auto* button = groundButton.Get()) {
        button->DestroyRangeTarget();
        button->DisableHandDetector();
    }
    playerManager.PlayBuffParticle();
}

}  // namespace OrvaneGame::InGame
