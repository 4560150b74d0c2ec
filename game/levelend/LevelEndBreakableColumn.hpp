// A numbered column of a level-end wall. Thrown hands wear its number down by their damage; when it reaches
// zero the column breaks, once, and pays its reward scaled by the income upgrade. The figure running into a
// standing column ends the bonus run.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Events.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/levelend/LevelEndBreakableBase.hpp"

namespace Engine {
class Animator;
class FieldVisitor;
class GameObject;
class LoadContext;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class TextLabel;
class Transform;
}  // namespace Engine
namespace OrvaneCore::AudioSystem {
class SfxData;
}
namespace Game::Scripts::InGame::Utility {
class HandDetector;
}
namespace OrvaneGame::Player {
class PlayerManager;
}

namespace OrvaneGame::LevelEnd {

class LevelEndPlayerDetector;
class LevelEndWallDefault;

class LevelEndBreakableColumn final : public LevelEndBreakableBase {
public:
    static constexpr const char* HitState = "Hit";
    static constexpr const char* CloseState = "Close";

    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    // Places the column in its wall and gives it its number: the wall's number, a little less for the weak
    // column (8% off, cut towards zero).
    void Initialize(const Engine::Vector3& position, Engine::Transform& parent, LevelEndWallDefault& wall,
                    float cubeScale, bool isWeakWall, int reward);
    void HandHit(Hand& hand) override;
    void ReturnToThePool() override {}
    void FireOnPlayerHit(Player::PlayerManager& playerManager);
    void SetColor(const Engine::Color& color, const Engine::Color& breakColor);
    void DestroyMe();

    float ColumnDurability() const { return _columnDurability; }
    int RewardAmount() const { return _rewardAmount; }
    bool IsBroken() const { return _broken; }

    Engine::EventList<> OnPlayerHit;

    Engine::Ref<Game::Scripts::InGame::Utility::HandDetector> detector;
    Engine::Ref<Engine::Animator> mAnimator;                                // optional
    Engine::Ref<Engine::GameObject> rangeTarget;                            // optional
    Engine::Ref<LevelEndPlayerDetector> levelEndPlayerDetector;
    Engine::Ref<Engine::MeshRenderer> myRenderer;
    // Take the break colour. Our particle systems draw themselves, so the systems stand in for renderers.
    std::vector<Engine::Ref<Engine::ParticleSystem>> myBreakParticleRendererList;
    Engine::Ref<Engine::TextLabel> myText;
    Engine::Ref<Engine::Transform> modelRoot;
    Engine::Ref<Engine::GameObject> moneyObject;                            // optional
    Engine::Ref<Engine::ParticleSystem> hitParticle;                        // optional
    std::vector<Engine::Ref<Engine::ParticleSystem>> breakParticleList;
    std::vector<Engine::Ref<Engine::ParticleSystem>> successParticle;
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> bulletHitSfxData;     // optional
    std::shared_ptr<OrvaneCore::AudioSystem::SfxData> breakSfxData;         // optional: the column gives way

private:
    void Break();
    float IncomeSum() const;

    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<LevelEndWallDefault> _levelEndWallDefault;
    float _columnDurability = 0.0f;
    int _rewardAmount = 0;
    // Broken once: a second hand (or a second collider of one hand) in the same physics step finds it
    // broken already and pays nothing.
    bool _broken = false;
    Engine::Connection _handEnter;
    Engine::Connection _playerEnter;
};

}  // namespace OrvaneGame::LevelEnd
