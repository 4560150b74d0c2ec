/*
 * Turns a request for a burst into coin objects and routes what they earn to the game's score.
 * SpawnCoins and SpawnCoinsWorth differ in how they set the value per coin; both take their start
 * from StartPoint and hand over to Spawn, which instantiates the coins as children and gives each
 * a callback into IncreaseScore. That passes the amount to one increaser shared by the whole
 * program. Spawn also makes sure a guard is registered for the current level, so that a level load
 * can drop the coins recorded in _flying.
 */
#include "framework/helpers/coins/CoinSpawner.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/camera/Camera.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/services/Log.hpp"
#include "engine/services/MessageBroker.hpp"
#include "engine/services/Random.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/core/ReactiveMessageHelper.hpp"
#include "framework/helpers/coins/Coin.hpp"
#include "framework/helpers/coins/CoinSpawnerData.hpp"

namespace OrvaneCore::Essential {

ORVANE_REGISTER_COMPONENT(CoinSpawner)

// Kept with the level's subscriptions: the level load that disposes them removes the coins still flying.
class CoinLevelGuard final : public Engine::IDisposable {
public:
    explicit CoinLevelGuard(CoinSpawner& spawner) : _spawner(&spawner) {}
    void Dispose() override {
        if (CoinSpawner* s = _spawner.Get()) s->DropFlyingCoins();
    }

private:
    // A weak link, checked in Dispose, because the spawner may be destroyed before the
    // subscriptions are disposed.
    Engine::Ref<CoinSpawner> _spawner;
};

namespace {

Engine::Ref<CoinSpawner>& InstanceRef() {
    // A function-local static is built on first use, so callers do not depend on the order in
    // which source files initialise their globals.
    static Engine::Ref<CoinSpawner> instance;
    return instance;
}

CoinSpawner::ScoreIncreaser& Increaser() {
    static CoinSpawner::ScoreIncreaser increaser;
    return increaser;
}

// A uniform random point of the unit disc.
Engine::Vector2 InsideUnitCircle() {
    // The square root keeps the points even over the area: a quarter of the disc lies within
    // radius 0.5, and a quarter of the draws (values up to 0.25) land there. The plain value would
    // crowd points at the centre.
    const float radius = std::sqrt(Engine::Random::Value());
    const float angle = Engine::Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace

void CoinSpawner::Fields(Engine::FieldVisitor& v) {
    v.Field("coinText", &CoinSpawner::coinText);
    v.Field("coinSpawnerData", &CoinSpawner::coinSpawnerData);
    v.Field("coinBlueprint", &CoinSpawner::coinBlueprint);
}

void CoinSpawner::OnValidate(Engine::LoadContext& ctx) {
    if (coinBlueprint.IsEmpty()) {
        auto s = ctx.Enter("coinBlueprint");
        ctx.Error("coinBlueprint is not set: a burst would have no coins");
    }
    if (!coinText) {
        auto s = ctx.Enter("coinText");
        ctx.Error("coinText is not set: the coins would have nowhere to fly");
    }
}

CoinSpawner* CoinSpawner::Instance() { return InstanceRef().Get(); }

void CoinSpawner::SetScoreIncreaser(ScoreIncreaser increaser) { Increaser() = std::move(increaser); }

void CoinSpawner::Awake() {
    InstanceRef().Reset(this);
    // A missing data asset and an empty profile list both end as a null profile. _coinSprite then
    // stays empty, which Build reads as keeping the template's picture.
    const CoinProfile* profile = coinSpawnerData ? coinSpawnerData->GetCoinProfile() : nullptr;
    if (!profile) Engine::Log::Warning("CoinSpawner: no coin profile, coins show their template's picture");
    _coinSprite = profile ? profile->coinSprite : std::string();
    _mainCamera.Reset(Engine::Camera::Main());
}

void CoinSpawner::OnDestroy() {
    // A newer spawner may have taken the slot in its Awake, so only the current holder clears it.
    if (InstanceRef().Get() == this) InstanceRef().Reset();
}

void CoinSpawner::IncreaseScore(int amount) {
    // The test matters because calling an empty std::function throws std::bad_function_call.
    if (const ScoreIncreaser& increase = Increaser()) increase(amount);
}

void CoinSpawner::SpawnCoins(const Engine::Vector3& worldPos, int coinParticleCount, int overwriteValuePerCoin,
                             bool useWorldPos, bool useGravity, bool useRandom) {
    const int value = overwriteValuePerCoin == -1 ? 1 : overwriteValuePerCoin;
    Spawn(StartPoint(worldPos, useWorldPos, useRandom), coinParticleCount, value, 0, useGravity);
}

void CoinSpawner::SpawnCoinsWorth(const Engine::Vector3& worldPos, int totalValue, int maxCoins, bool useWorldPos,
                                  bool useGravity, bool useRandom) {
    if (totalValue <= 0) return;
    // The early return above guarantees totalValue is at least 1, which std::clamp needs for its
    // bounds to be in order. A maxCoins of 0 or less becomes one coin.
    const int count = std::clamp(maxCoins, 1, totalValue);
    // A total of 17 over 5 coins gives value 3 and extra 2, so the coins carry 4, 4, 3, 3 and 3. A
    // total of 3 with maxCoins 10 gives three coins of 1.
    Spawn(StartPoint(worldPos, useWorldPos, useRandom), count, totalValue / count, totalValue % count, useGravity);
}

Engine::Vector3 CoinSpawner::CanvasToLocal(const Engine::Vector2& canvasPoint) const {
    const Engine::UI::LayoutFrame frame = Engine::UI::RectTransform::FrameOf(gameObject());
    // A spawner scaled to zero on an axis has no usable inverse; the centre is returned instead of
    // dividing by zero.
    if (frame.scale.x == 0.0f || frame.scale.y == 0.0f) return Engine::Vector3(0.0f);
    // Undoes the frame's offset and scale, then measures from the middle of its rectangle. With
    // offset (100, 0), scale 2 and centre (50, 50), the canvas point (300, 200) becomes (100, 100)
    // and then (50, 50).
    const Engine::Vector2 local = (canvasPoint - frame.offset) / frame.scale - frame.rect.Center();
    return {local.x, local.y, 0.0f};
}

Engine::Vector3 CoinSpawner::StartPoint(const Engine::Vector3& worldPos, bool useWorldPos, bool useRandom) const {
    Engine::Vector3 p(0.0f);   // the spawner's centre: the screen's
    const Engine::UI::CanvasMetrics metrics = Engine::UI::Canvas::MetricsFor(Engine::UI::Canvas::RootCanvasOf(gameObject()));
    // The camera found in Awake may be gone by now, in which case the current main camera is
    // looked up again.
    Engine::Camera* camera = _mainCamera ? _mainCamera.Get() : Engine::Camera::Main();
    if (useWorldPos && camera) {
        const Engine::Vector3 s = camera->WorldToScreenPoint(worldPos);
        p = CanvasToLocal(metrics.ScreenToCanvas(Engine::Vector2(s)));
        p.z = s.z;
    }
    if (useRandom) {
        // Up to a screen's size in the spawner's own units.
        const Engine::UI::LayoutFrame frame = Engine::UI::RectTransform::FrameOf(gameObject());
        // Dividing by the scale turns the canvas size into the spawner's units, the units p is in.
        // A zero scale leaves the burst unshifted.
        const Engine::Vector2 screen = frame.scale.x != 0.0f && frame.scale.y != 0.0f ? metrics.size / frame.scale
                                                                                      : Engine::Vector2(0.0f);
        // One draw moves the start point that all coins of the burst share; it does not scatter
        // them from one another.
        const Engine::Vector2 r = InsideUnitCircle();
        p.x += r.x * screen.x;
        p.y += r.y * screen.y;
    }
    return p;
}

Engine::Vector3 CoinSpawner::TargetPoint() const {
    Engine::GameObject* counter = coinText.Get();
    if (!counter) return Engine::Vector3(0.0f);
    return CanvasToLocal(Engine::UI::RectTransform::FrameOf(*counter).CanvasRect().Center());
}

void CoinSpawner::Spawn(const Engine::Vector3& start, int count, int value, int extra, bool useGravity) {
    if (count <= 0 || coinBlueprint.IsEmpty()) return;
    WatchLevelLoad();
    // Coins that arrived have destroyed themselves and left empty references; clearing them here
    // keeps the list from growing with each burst.
    std::erase_if(_flying, [](const Engine::Ref<Coin>& c) { return !c; });
    const Engine::Vector3 target = TargetPoint();
    Engine::Ref<CoinSpawner> self(this);
    for (int i = 0; i < count; ++i) {
        Engine::GameObject& obj = gameObject().scene().Instantiate(coinBlueprint.name, &transform());
        Coin* coin = obj.GetComponent<Coin>();
        // A template instance without a Coin could neither fly nor pay, so it is removed and the
        // burst is one coin short.
        if (!coin) {
            Engine::Scene::Destroy(&obj);
            continue;
        }
        obj.transform().SetLocalPosition(Engine::Vector3(0.0f));
        // The coin index decides who carries the remainder: with extra 2, coins 0 and 1 get value
        // + 1. The callback holds a weak reference and pays nothing if the spawner is gone when
        // the coin arrives.
        coin->Build(start, target, value + (i < extra ? 1 : 0), false, useGravity,
                    [self](int amount) {
                        if (CoinSpawner* s = self.Get()) s->IncreaseScore(amount);
                    },
                    _coinSprite);
        _flying.emplace_back(coin);
    }
}

void CoinSpawner::WatchLevelLoad() {
    // A guard that is still alive already covers this level, so further bursts add none. Once a
    // load has released it, the next burst registers a new one.
    if (!_levelGuard.expired()) return;
    auto guard = std::make_shared<CoinLevelGuard>(*this);
    // Only a weak pointer is kept here; a shared one would keep the guard alive after the load,
    // and the check above would never register another.
    _levelGuard = guard;
    ReactiveSystem::ReactiveMessageHelper::ClearOnLevelChanged(guard);
}

std::vector<Coin*> CoinSpawner::FlyingCoins() const {
    std::vector<Coin*> out;
    for (const auto& c : _flying)
        if (Coin* coin = c.Get()) out.push_back(coin);
    return out;
}

void CoinSpawner::DropFlyingCoins() {
    // The list is emptied before anything is destroyed, so the loop runs over a local copy that no
    // other method can change. The coins pay nothing because payment happens only on arrival in
    // Update.
    auto flying = std::move(_flying);
    _flying.clear();
    for (const auto& c : flying)
        if (Coin* coin = c.Get()) Engine::Scene::Destroy(&coin->gameObject());
}

}  // namespace OrvaneCore::Essential
