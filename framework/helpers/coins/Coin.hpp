// One flying coin of a burst: it pops out, falls briefly, then flies into the score counter and pays its
// value when it arrives. Positions are in its spawner's layout space: reference pixels from the spawner's
// centre, y growing downwards as everywhere on the interface (so gravity adds to the y speed).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Events.hpp"
#include "engine/core/Math.hpp"

namespace Engine {
class LoadContext;
}
namespace Engine::UI {
class Image;
class RectTransform;
}  // namespace Engine::UI

namespace OrvaneCore::Essential {

class Coin final : public Engine::Component {
public:
    // A coin moves its own RectTransform and shows its picture on its own Image.
    void OnValidate(Engine::LoadContext& ctx);

    void Awake() override;
    void Update() override;

    // Starts the coin at `pos` towards `target`, carrying `addAmount`; `onScoreAction` hears the amount when
    // the coin arrives (it replaces the action of an earlier Build, so a coin pays once). An empty
    // `coinSprite` keeps the template's picture. Without gravity the coin flies straight to the target.
    void Build(const Engine::Vector3& pos, const Engine::Vector3& target, int addAmount, bool spread, bool useGravity,
               std::function<void(int)> onScoreAction, const std::string& coinSprite);

    int AddAmount() const { return _addAmount; }
    Engine::Vector3 LocalPosition() const;

    Engine::EventList<int> OnCoinScored;

private:
    void SetLocalPosition(const Engine::Vector3& p);

    int _addAmount = 0;
    Engine::Vector3 _targetPos{0.0f};
    Engine::Vector3 _startPos{0.0f};
    Engine::Vector2 _vel{0.0f};   // local units per frame
    float _animTimer = 0.0f;
    Engine::Connection _onScoreAction;
    Engine::UI::Image* _image = nullptr;            // own component, found when created
    Engine::UI::RectTransform* _rect = nullptr;     // own component, found when created
    float _delay = 0.0f;
    bool _startPosSet = false;
};

}  // namespace OrvaneCore::Essential
