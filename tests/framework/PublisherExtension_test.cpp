/*
 * Checks that remote values are cached per key and value type, so the first answer stands until
 * another service is installed. The fixture installs a scripted service before a test and removes
 * it afterwards; the test then changes the scripted answers between calls and reads how often a
 * key was asked. An answer that stays old while the script has moved on must have come from the
 * cache. The last test leaves the fixture out and reads a real JSON file instead.
 */
#include "framework/analytics/PublisherExtension.hpp"

#include <gtest/gtest.h>

#include <map>

#include "engine/services/PublisherService.hpp"
#include "framework/analytics/DefaultValueKeys.hpp"
#include "framework/analytics/RemoteKeys.hpp"
#include "support/TempDataFolder.hpp"

using OrvaneCore::Analytics::DefaultValueKeys;
using OrvaneCore::Analytics::PublisherExtension;
using OrvaneCore::Analytics::RemoteKeys;

namespace {

// Answers what it is told to and counts the questions. Each test installs its own, so each starts with
// empty caches.
class ScriptedService final : public Engine::IPublisherService {
public:
    std::map<std::string, int, std::less<>> asked;
    bool boolAnswer = false;
    int intAnswer = 0;
    float floatAnswer = 0.0f;
    std::string stringAnswer;
    std::int64_t longAnswer = 0;

    // The comma operator runs Ask first and then yields the scripted answer. The caller's default
    // is ignored here, so a default that comes back to a test was chosen by PublisherExtension.
    std::string GetRemoteString(std::string_view key, std::string_view) override { return Ask(key), stringAnswer; }
    float GetRemoteFloat(std::string_view key, float) override { return Ask(key), floatAnswer; }
    int GetRemoteInt(std::string_view key, int) override { return Ask(key), intAnswer; }
    bool GetRemoteBool(std::string_view key, bool) override { return Ask(key), boolAnswer; }
    std::int64_t GetRemoteLong(std::string_view key, std::int64_t) override { return Ask(key), longAnswer; }
    void LevelStarted(int) override {}
    void LevelCompleted(int) override {}
    void LevelFailed(int) override {}

private:
    // The map needs its own copy of the key, as a string_view may point at text that is gone by
    // the time the test reads the count.
    void Ask(std::string_view key) { ++asked[std::string(key)]; }
};

class PublisherExtensionTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::PublisherService::SetActive(service); }
    void TearDown() override { Engine::PublisherService::SetActive(nullptr); }
    std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>();
};

}  // namespace

TEST_F(PublisherExtensionTest, EmptyKeyGivesTheDefaultAndIsNeverAsked) {
    service->boolAnswer = false;
    EXPECT_TRUE(PublisherExtension::GetRemoteBool("", true));
    EXPECT_FALSE(PublisherExtension::GetRemoteBool("", false));
    // The service would answer 0, so getting 4 shows that the default was used.
    EXPECT_EQ(PublisherExtension::GetRemoteInt("", 4), 4);
    EXPECT_EQ(PublisherExtension::GetRemoteString("", "d"), "d");
    EXPECT_TRUE(service->asked.empty());
}

TEST_F(PublisherExtensionTest, FirstAnswerHoldsEvenWithAnotherDefault) {
    service->boolAnswer = false;
    EXPECT_FALSE(PublisherExtension::GetRemoteBool(RemoteKeys::BonusTypeSwitch, DefaultValueKeys::BonusTypeSwitch));
    service->boolAnswer = true;
    EXPECT_FALSE(PublisherExtension::GetRemoteBool(RemoteKeys::BonusTypeSwitch, false));
    // A count of 1 after two reads proves that the second one came from the cache, since its
    // default was false as well.
    EXPECT_EQ(service->asked[RemoteKeys::BonusTypeSwitch], 1);
}

TEST_F(PublisherExtensionTest, EachTypeHasItsOwnCache) {
    service->intAnswer = 5;
    service->floatAnswer = 1.5f;
    service->stringAnswer = "first";
    // This value needs more than 32 bits: cut down to an int it would become 0.
    service->longAnswer = 1LL << 40;
    EXPECT_EQ(PublisherExtension::GetRemoteInt("test_cache_key", 0), 5);
    EXPECT_EQ(PublisherExtension::GetRemoteFloat("test_cache_key", 0.0f), 1.5f);
    EXPECT_EQ(PublisherExtension::GetRemoteString("test_cache_key", ""), "first");
    EXPECT_EQ(PublisherExtension::GetRemoteLong("test_cache_key", 0), 1LL << 40);

    service->intAnswer = 6;
    service->floatAnswer = 2.5f;
    service->stringAnswer = "second";
    service->longAnswer = 3;
    EXPECT_EQ(PublisherExtension::GetRemoteInt("test_cache_key", 0), 5);
    EXPECT_EQ(PublisherExtension::GetRemoteFloat("test_cache_key", 0.0f), 1.5f);
    EXPECT_EQ(PublisherExtension::GetRemoteString("test_cache_key", ""), "first");
    EXPECT_EQ(PublisherExtension::GetRemoteLong("test_cache_key", 0), 1LL << 40);
    // The counter is shared by the getters, so eight calls leave 4 here: one question from each of
    // the four types and none from the second round.
    EXPECT_EQ(service->asked["test_cache_key"], 4);   // once per type
}

TEST_F(PublisherExtensionTest, AnotherServiceIsAskedAfreshAndItsFirstAnswerHoldsInTurn) {
    service->boolAnswer = false;
    EXPECT_FALSE(PublisherExtension::GetRemoteBool(RemoteKeys::EnableLevelCompletedOnNextButtonClicked, false));

    auto next = std::make_shared<ScriptedService>();
    next->boolAnswer = true;
    // The same key already has a cached false from the first service, which must not be handed out
    // for this one.
    Engine::PublisherService::SetActive(next);
    EXPECT_TRUE(PublisherExtension::GetRemoteBool(RemoteKeys::EnableLevelCompletedOnNextButtonClicked, false));
    // Now both the service and the default say false, so a true can only be the remembered first
    // answer.
    next->boolAnswer = false;
    EXPECT_TRUE(PublisherExtension::GetRemoteBool(RemoteKeys::EnableLevelCompletedOnNextButtonClicked, false));
    EXPECT_EQ(next->asked[RemoteKeys::EnableLevelCompletedOnNextButtonClicked], 1);
}

TEST(PublisherExtensionShipped, ReadsThroughTheShippedServiceWithDefaults) {
    TestSupport::TempDataFolder tmp;
    TestSupport::WriteBytes(tmp / "remote.json",
                            R"({"v0_capacity_random_increase_value": 25, "IS_min_swerve_delta": "ten"})");
    Engine::PublisherService::SetContentRemoteConfigFile((tmp / "remote.json").string());
    EXPECT_EQ(PublisherExtension::GetRemoteInt(RemoteKeys::RandomCapacityIncreaseValue,
                                               DefaultValueKeys::RandomCapacityIncreaseValue),
              25);
    EXPECT_EQ(PublisherExtension::GetRemoteFloat(RemoteKeys::RandomStaminaHardnessMultiplier,
                                                 DefaultValueKeys::RandomStaminaHardnessMultiplier),
              1.1f);
    EXPECT_EQ(PublisherExtension::GetRemoteFloat(RemoteKeys::MinSwerveDelta, 10.0f), 10.0f);   // wrong kind
    // The path was set through the class rather than an object of this test, so it would otherwise
    // outlast the temporary folder it points into.
    Engine::PublisherService::SetContentRemoteConfigFile("");
}
