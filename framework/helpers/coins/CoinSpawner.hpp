// An interface effect: a burst of coin pictures pops out at a point of the screen, falls briefly, then
// flies into the score counter, and every coin that arrives adds its value to the score. The spawner sits
// on an interface object centred on the screen; its coins are its children.
//
// A burst belongs to the level it was spawned in: a level load removes the coins still flying, so none of
// them pays after the load (which puts the money back to what was saved).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/TemplateRef.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class Camera;
class FieldVisitor;
class GameObject;
class LoadContext;
}  // namespace Engine

namespace OrvaneCore::Essential {

class Coin;
class CoinSpawnerData;
class CoinLevelGuard;

class CoinSpawner final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // coinText, coinSpawnerData, coinBlueprint
    void OnValidate(Engine::LoadContext& ctx);

    // The live spawner (the last one created), or nullptr.
    static CoinSpawner* Instance();

    // Where arriving coins pay: the framework knows no score keeper, so the game installs one (its score
    // manager's IncreaseScore). Without one, coins arrive and pay nothing.
    using ScoreIncreaser = std::function<void(int amount)>;
    static void SetScoreIncreaser(ScoreIncreaser increaser);

    void Awake() override;
    void OnDestroy() override;

    void IncreaseScore(int amount);

    // coinParticleCount coins of overwriteValuePerCoin each (1 each for -1), from the screen point of
    // worldPos when useWorldPos and a main camera exists, else from the screen's centre; useRandom moves the
    // whole burst by a random offset of up to a screen size.
    void SpawnCoins(const Engine::Vector3& worldPos, int coinParticleCount, int overwriteValuePerCoin, bool useWorldPos,
                    bool useGravity, bool useRandom);
    // A burst worth exactly totalValue, over maxCoins coins (at least one, and never more coins than units
    // of value): every coin carries the total divided by the count, and the first ones one more each until
    // the remainder is used up. A total of 0 or less spawns nothing.
    void SpawnCoinsWorth(const Engine::Vector3& worldPos, int totalValue, int maxCoins, bool useWorldPos, bool useGravity,
                         bool useRandom);

    // The coins of this spawner still flying.
    std::vector<Coin*> FlyingCoins() const;
    // Removes every coin still flying; they pay nothing. A level load calls it.
    void DropFlyingCoins();

    // The burst's start in the spawner's layout space (reference pixels from its centre, y down).
    Engine::Vector3 StartPoint(const Engine::Vector3& worldPos, bool useWorldPos, bool useRandom) const;
    // Where the coins fly to in the same space: the centre of the score counter.
    Engine::Vector3 TargetPoint() const;

    Engine::Ref<Engine::GameObject> coinText;       // the score counter the coins fly to
    std::shared_ptr<CoinSpawnerData> coinSpawnerData;
    Engine::TemplateRef<Coin> coinBlueprint;

private:
    // count coins, the first `extra` of them carrying value + 1.
    void Spawn(const Engine::Vector3& start, int count, int value, int extra, bool useGravity);
    // A point of the root canvas in the spawner's layout space.
    Engine::Vector3 CanvasToLocal(const Engine::Vector2& canvasPoint) const;
    void WatchLevelLoad();

    Engine::Ref<Engine::Camera> _mainCamera;
    std::string _coinSprite;
    std::vector<Engine::Ref<Coin>> _flying;
    std::weak_ptr<CoinLevelGuard> _levelGuard;   // held by the level's subscriptions until the next load
};

}  // namespace OrvaneCore::Essential
