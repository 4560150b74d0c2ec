// The built-in defaults of the remote-configuration keys: what the game does when the publisher's service
// says nothing. The static members are set once at start and read directly by the level-end section.
#pragma once

namespace OrvaneCore::Analytics {

struct DefaultValueKeys {
    static constexpr int StoreReviewShowLevelNumber = 2;
    static constexpr bool EnableInterAdOnNextLevelButtonClicked = false;
    static constexpr bool EnableInterAdOnLevelCompleted = false;
    static constexpr int InterAdStartLevelNumber = 3;
    static constexpr bool EnableComManager = true;
    static constexpr bool EnableAnalytics = true;
    static constexpr bool EnableLevelEndWeakColumn = true;
    static constexpr bool EnableLevelCompletedOnNextButtonClicked = false;
    static constexpr int RandomCapacityIncreaseValue = 10;
    static constexpr bool RandomHandIncreaseEnable = true;
    static constexpr bool RandomHandStaminaHardnessEnable = true;
    static constexpr float RandomStaminaHardnessMultiplier = 1.1f;

    static inline bool BonusTypeSwitch = true;
    static inline float AlternativeBonusPlayerAdditionalSpeed = 30.0f;
    static inline int AlternativeBonusStartMaxWallCount = 25;
    static inline float AlternativeBonusDistanceBetweenObjects = 10.0f;
    static inline int AlternativeBonusMoneyParticleCount = 10;
    static inline float AlternativeBonusPlayerAdditionalSpeedPerWall = 5.0f;
    static inline float AlternativeBonusMaxPlayerAdditionalSpeed = 60.0f;
    static inline int AlternativeBonusPodiumReward = 1000;
};

}  // namespace OrvaneCore::Analytics
