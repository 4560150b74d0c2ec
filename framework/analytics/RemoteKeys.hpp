// Every remote-configuration key the game reads from the publisher's service.
#pragma once

namespace OrvaneCore::Analytics {

// Gathers the key strings under which remote values are looked up, so that readers share one
// spelling. PublisherExtension takes a key with a default, and its caches compare the whole text.
// A mistyped key therefore raises no error: the reader just gets its default. Changing a string
// here cuts the reader off from the value configured under the old one, whereas renaming a
// constant affects only the code.
struct RemoteKeys {
    // The key text does not follow the constant's name here; search for v0_rate_us on the
    // publisher's side.
    static constexpr const char* StoreReviewShowLevelNumber = "v0_rate_us";
    static constexpr const char* EnableInterAdOnNextLevelButtonClicked = "v0_enable_inter_ad_on_next_level_button_clicked";
    static constexpr const char* EnableInterAdOnLevelCompleted = "v0_enable_inter_ad_on_level_completed";
    // Word order differs too: the key says start_all_inter_ads, the constant InterAdStart.
    static constexpr const char* InterAdStartLevelNumber = "v0_start_all_inter_ads_level_number";
    static constexpr const char* EnableComManager = "v0_enable_com_manager";
    static constexpr const char* EnableOrvanePlatformEvents = "v0_enable_orvane_platform_events";
    static constexpr const char* BonusTypeSwitch = "v0_bonus_type_switch";
    static constexpr const char* EnableLevelEndWeakColumn = "v0_enable_level_end_weak_column";
    // Ends in next_button_clicked, while the advert switch above has next_level_button_clicked;
    // the two endings are not interchangeable.
    static constexpr const char* EnableLevelCompletedOnNextButtonClicked = "v0_enable_level_completed_on_next_button_clicked";
    static constexpr const char* RandomCapacityIncreaseValue = "v0_capacity_random_increase_value";
    static constexpr const char* RandomHandIncreaseEnable = "v0_random_hand_increase_enable";
    static constexpr const char* RandomHandStaminaHardnessEnable = "v0_random_hand_stamina_hardness_enable";
    static constexpr const char* RandomStaminaHardnessMultiplier = "v0_random_stamina_hardness_multiplier";
    static constexpr const char* AlternativeBonusPlayerAdditionalSpeed = "v0_alternative_bonus_player_additional_speed";
    static constexpr const char* AlternativeBonusStartMaxWallCount = "v0_alternative_bonus_start_max_wall_count";
    static constexpr const char* AlternativeBonusDistanceBetweenObjects = "v0_alternative_bonus_distance_between_objects";
    static constexpr const char* AlternativeBonusMoneyParticleCount = "v0_alternative_bonus_money_particle_count";
    // Begins with the whole of the v0_alternative_bonus_player_additional_speed key, yet the two
    // are cached as separate entries because keys must match in full.
    static constexpr const char* AlternativeBonusPlayerAdditionalSpeedPerWall = "v0_alternative_bonus_player_additional_speed_per_wall";
    static constexpr const char* AlternativeBonusMaxPlayerAdditionalSpeed = "v0_alternative_bonus_max_player_additional_speed";
    static constexpr const char* AlternativeBonusPodiumReward = "v0_alternative_bonus_podium_reward";
    static constexpr const char* AlternativeBonusSuccessWallMultiplierAmount = "v0_alternative_bonus_success_wall_multiplier_amount";
    static constexpr const char* AlternativeBonusFinishPerkValue = "v0_alternative_bonus_finish_perk_value";
    static constexpr const char* AlternativeBonusWallIncreaseAmount = "v0_alternative_bonus_wall_increase_amount";
    static constexpr const char* AlternativeBonusFinishPowerFirstUpgradeBonusAmount = "v0_alternative_bonus_finish_power_first_upgrade_bonus_amount";
    // Two underscores after "bonus": that is the key as configured on the publisher's side.
    static constexpr const char* AlternativeBonusDontIncreaseTheWallUntil = "v0_alternative_bonus__dont_increase_the_wall_until";
    static constexpr const char* AlternativeBonusStartCount = "v0_alternative_bonus_start_count";
    static constexpr const char* AlternativeBonusWallIncreasePeriodCount = "v0_alternative_bonus_wall_increase_period_count";

    // The steering's dead zone and sensitivity (floats); their defaults are the values authored in the
    // swerve settings asset, so they have no entry in DefaultValueKeys.
    static constexpr const char* MinDistanceToMove = "IS_min_distance_to_move";
    // The first answer is kept while the same service stays active, a returned default included,
    // so passing a different default on a later read has no effect.
    static constexpr const char* MinSwerveDelta = "IS_min_swerve_delta";
};

}  // namespace OrvaneCore::Analytics
