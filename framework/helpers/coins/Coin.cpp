/*
 * Runs a coin as a two-phase animation inside Update: a short burst under gravity, then a straight
 * flight that ends in the payment and the object's destruction. Build sets up the values both
 * phases run on, and _delay decides which phase a frame belongs to. Awake has to run before Build,
 * since Build places the coin and changes its picture through the component pointers found there.
 */
#include "framework/helpers/coins/Coin.hpp"

#include <algorithm>

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/services/Random.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace OrvaneCore::Essential {

ORVANE_REGISTER_COMPONENT(Coin)

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void Coin::OnValidate(Engine::LoadContext& ctx) {
    if (!gameObject().GetComponent<Engine::UI::RectTransform>()) ctx.Error("a coin needs a RectTransform on its object");
    if (!gameObject().GetComponent<Engine::UI::Image>()) ctx.Error("a coin needs an Image on its object");
}

void Coin::Awake() {
    _image = gameObject().GetComponent<Engine::UI::Image>();
    _rect = gameObject().GetComponent<Engine::UI::RectTransform>();
    // Measured from the spawner's centre, whatever anchors the template has.
    if (_rect) _rect->anchorMin = _rect->anchorMax = Engine::Vector2(0.5f);
}

Engine::Vector3 Coin::LocalPosition() const {
    return _rect ? Engine::Vector3(_rect->anchoredPosition, 0.0f) : Engine::Vector3(0.0f);
}

void Coin::SetLocalPosition(const Engine::Vector3& p) {
    if (_rect) _rect->anchoredPosition = Engine::Vector2(p);
}

void Coin::Build(const Engine::Vector3& pos, const Engine::Vector3& target, int addAmount, bool spread, bool useGravity,
                 std::function<void(int)> onScoreAction, const std::string& coinSprite) {
    _addAmount = addAmount;
    _targetPos = target;
    _startPos = pos;
    _onScoreAction = onScoreAction ? OnCoinScored.Add(std::move(onScoreAction)) : Engine::Connection();
    if (!coinSprite.empty() && _image) _image->sprite = coinSprite;
    // The bounds are m and -m, then doubled: each axis starts between -2 and 2 units per frame, or
    // between -4 and 4 with spread.
    const float m = spread ? -2.0f : -1.0f;
    _vel.x = 2.0f * Engine::Random::Range(m, -m);
    _vel.y = 2.0f * Engine::Random::Range(m, -m);
    SetLocalPosition(pos);
    _delay = Engine::Random::Range(0.5f, 1.5f);
    if (!useGravity) {
        _delay = 0.0f;
        _vel = Engine::Vector2(0.0f);
    }
    _animTimer = 0.0f;
    _startPosSet = false;
}

void Coin::Update() {
    const float dt = Engine::Time::DeltaTime();
    // The delay drains at 5 per second, so the 0.5 to 1.5 drawn in Build gives a burst of about
    // 0.1 to 0.3 seconds. Without gravity it starts at 0 and the first update already belongs to
    // the flight.
    _delay -= 5.0f * dt;
    if (_delay > 0.0f) {
        // The burst: the speed is per frame, as the effect was tuned; y grows downwards, so gravity adds.
        _vel.y += 5.5f * dt;
        SetLocalPosition(LocalPosition() + Engine::Vector3(_vel.x, _vel.y, 0.0f));
        return;
    }
    // The flight has to begin where the burst left the coin, so the start given to Build is
    // replaced once, on the first flight frame.
    if (!_startPosSet) {
        _startPos = LocalPosition();
        _startPosSet = true;
    }
    // At 2 per second the flight takes half a second.
    _animTimer += 2.0f * dt;
    const float t = Clamp01(_animTimer);
    SetLocalPosition(_startPos + (_targetPos - _startPos) * t);
    // The coin shrinks over the last 0.15 of the timer: at 0.925 the scale is 1 - 0.075 / 0.15 =
    // 0.5.
    if (_animTimer > 0.85f) transform().SetLocalScale(Engine::Vector3(1.0f - Clamp01((_animTimer - 0.85f) / 0.15f)));
    if (_animTimer > 1.0f) {
        // The amount is taken out and zeroed before the listeners run, so a listener that reads
        // AddAmount sees 0.
        const int amount = _addAmount;
        _addAmount = 0;
        _animTimer = 0.0f;
        OnCoinScored.Raise(amount);
        _onScoreAction.Disconnect();
        Engine::Scene::Destroy(&gameObject());
    }
}

}  // namespace OrvaneCore::Essential
