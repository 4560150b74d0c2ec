/*
 * Carries one experience pick-up from its spill to the counter. Initialize wipes the previous
 * life, and Init, which must come after it, notes the current level and starts the hop; the end of
 * the hop starts the rest, and the rest ends in Drop. Drop starts the FlyToInterface routine,
 * which finishes in Arrive and then ReturnToPool, or destroys the object if its level has gone. At
 * normal speed the stages take 0.4, 0.5 and 0.5 seconds, about 1.4 in all.
 */
#include "game/doors/HandLevelCollectable.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Tweens.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/Mathc.hpp"
#include "framework/mechanics/EaseHelper.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "framework/presentation/ui/UIManager.hpp"
#include "game/doors/HandLevelXpManager.hpp"
#include "game/player/Level.hpp"

namespace Game::Scripts::InGame::HandLevelSystem {

using OrvaneCore::Helpers::Mathc;
using OrvaneCore::Managers::Singleton;

ORVANE_REGISTER_COMPONENT(HandLevelCollectable)

void HandLevelCollectable::Fields(Engine::FieldVisitor& v) {
    v.Field("incrementValue", &HandLevelCollectable::incrementValue);
    v.Field("arriveSfx", &HandLevelCollectable::arriveSfx);
}

void HandLevelCollectable::OnValidate(Engine::LoadContext& ctx) {
    if (!std::isfinite(incrementValue)) ctx.Error("incrementValue must be a number");
}

// Initialize restores from these copies, so they must be taken before Init replaces the value and
// shrinks the scale.
void HandLevelCollectable::Awake() {
    _authoredIncrementValue = incrementValue;
    _authoredRotation = transform().LocalRotation();
    _authoredScale = transform().LocalScale();
}

void HandLevelCollectable::Initialize(std::function<void(HandLevelCollectable&)> returnAction) {
    _returnToPool = std::move(returnAction);
    // Nothing of the last life may reach this one: its hop, its rest and its flight end here.
    _grow.Kill();
    _hop.Kill();
    _rest.Kill();
    // Tweens and routines are stopped before the fields are restored, since one still running
    // would write over the fresh scale or position.
    StopAllRoutines();
    incrementValue = _authoredIncrementValue;
    _level.Reset();
    _hasLevel = false;
    _flying = false;
    transform().SetLocalRotation(_authoredRotation);
    transform().SetLocalScale(_authoredScale);
}

void HandLevelCollectable::ReturnToPool() {
    OrvaneGame::InGame::Level* level = _level.Get();
    // Without a return action or a living level there is nowhere to go back to, so the object is
    // destroyed.
    if (!_returnToPool || !level) {
        Engine::Scene::Destroy(&gameObject());
        return;
    }
    // Back under the level it came from (it flew under the camera), so the level's end takes it along.
    transform().SetParent(&level->transform(), false);
    _returnToPool(*this);
}

void HandLevelCollectable::Init(const Engine::Vector3& targetPos, float value) {
    auto* level = OrvaneGame::InGame::Level::Current();
    _level.Reset(level);
    // Remembers that there was a level at all, so an empty _level can later be told apart from a
    // pick-up that never had one.
    _hasLevel = level != nullptr;
    if (value != 0.0f) incrementValue = value;

    Engine::Tweens& tweens = Engine::Tweens::Get();
    Engine::Transform& t = transform();
    t.SetLocalScale(Engine::Vector3(StartScale));
    _grow = tweens.Scale(t, LandedScale, HopSeconds).SetEase(Engine::Ease::InQuad);
    // The hop starts from where the object stands now, so the caller must place it before Init.
    const Engine::Vector3 from = t.Position();
    // The callbacks hold a Ref and test it, because the pick-up may be destroyed while a tween is
    // still pending.
    Engine::Ref<HandLevelCollectable> self(this);
    _hop = tweens.Value(0.0f, 1.0f, HopSeconds, [self, from, targetPos](float v) {
              if (HandLevelCollectable* c = self.Get()) c->transform().SetPosition(Mathc::SmoothCurveY(from, targetPos, HopHeight, v));
          })
        .SetEase(Engine::Ease::InQuad)
        .SetLink(*this)
        .OnComplete([self] {
            if (!self) return;
            self->_rest = Engine::Tweens::Get()
                .DelayedCall(RestSeconds, [self] {
                    if (HandLevelCollectable* c = self.Get()) c->Drop();
                }, true)
                .SetLink(*self.Get());
        });
}

void HandLevelCollectable::Drop() {
    if (_flying) return;
    _flying = true;
    StartRoutine(FlyToInterface());
}

// False for a pick-up started without a level: it still flies and adds its experience, and
// ReturnToPool then destroys it.
bool HandLevelCollectable::LevelGone() const { return _hasLevel && !_level; }

// The experience is added before ReturnToPool, which may destroy this object or hand it back for
// reuse.
void HandLevelCollectable::Arrive() {
    if (auto manager = Singleton::Get<HandLevelXpManager>()) manager->AddXp(incrementValue, true);
    if (arriveSfx) arriveSfx->PlaySfx();
    ReturnToPool();
}

Engine::Routine HandLevelCollectable::FlyToInterface() {
    auto ui = Singleton::Get<OrvaneCore::Managers::UIManager>();
    const auto [target, camera] = ui ? ui->GetCollectablePos() : std::pair<Engine::Vector3, Engine::Transform*>{};
    if (!camera) {
        // No interface to fly to: the experience still counts.
        Arrive();
        co_return;
    }
    Engine::Transform& t = transform();
    // The target is compared with local positions under the camera, so the start position and
    // scale are read only after the change of parent.
    t.SetParent(camera, true);
    const Engine::Vector3 fromPos = t.LocalPosition();
    const Engine::Vector3 fromScale = t.LocalScale();
    float timer = 0.0f;
    while (true) {
        // Riding with the camera it outlives its level; a level load must not leave it adding experience.
        if (LevelGone()) {
            Engine::Scene::Destroy(&gameObject());
            co_return;
        }
        const Engine::Vector3 d = t.LocalPosition() - target;
        // A squared distance, so this means within 0.00001 units; the margin absorbs rounding. The
        // test stands before the move, so arrival is handled one frame after the last step.
        if (glm::dot(d, d) < 1e-10f) {
            Arrive();
            co_return;
        }
        // Capped at the flight time so progress ends at exactly 1 and a long frame cannot
        // overshoot the target.
        timer = std::min(timer + Engine::Time::DeltaTime(), FlightSeconds);
        const float progress = timer / FlightSeconds;
        const float eased = OrvaneCore::CoreMechanics::EaseHelper::EaseInSine(progress, 1.0f);
        t.SetLocalPosition(Mathc::SmoothCurveY(fromPos, target, FlightHeight, eased));
        t.SetLocalScale(Engine::Math::Lerp(fromScale, fromScale * 0.5f, progress));
        co_await Engine::NextFrame{};
    }
}

}  // namespace Game::Scripts::InGame::HandLevelSystem
