#include "framework/analytics/PublisherExtension.hpp"

#include <map>
#include <mutex>

#include "engine/services/PublisherService.hpp"

namespace OrvaneCore::Analytics {
namespace {

template <class T>
using Cache = std::map<std::string, T, std::less<>>;

// The five caches, one per value type, holding the answers of one service: the active service when they
// were filled (its generation). When another service becomes active (tests install their own), its answers
// are asked afresh; within one service every first answer holds.
struct Caches {
    std::mutex mutex;
    std::uint64_t generation = 0;
    Cache<std::string> _remoteStringDict;
    Cache<float> _remoteFloatDict;
    Cache<int> _remoteIntDict;
    Cache<bool> _remoteBoolDict;
    Cache<std::int64_t> _remoteLongDict;

    // Empties the caches if they belong to an earlier service than `current`. Caller holds the mutex.
    void FollowService(std::uint64_t current) {
        if (current <= generation) return;
        generation = current;
        _remoteStringDict.clear();
        _remoteFloatDict.clear();
        _remoteIntDict.clear();
        _remoteBoolDict.clear();
        _remoteLongDict.clear();
    }
};

Caches& TheCaches() {
    static Caches c;
    return c;
}

// The cached answer, asking the service on the first read of a key. The service is asked outside the lock
// (it may be slow or call back); if two threads ask at once, the first answer stored wins for both.
template <class T, class Default, class Ask>
T Cached(Cache<T>& cache, std::string_view key, const Default& defaultValue, Ask ask) {
    if (key.empty()) return T(defaultValue);
    Caches& caches = TheCaches();
    {
        std::lock_guard lock(caches.mutex);
        caches.FollowService(Engine::PublisherService::Generation());
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    const std::uint64_t generation = Engine::PublisherService::Generation();
    T answer = ask(*Engine::PublisherService::Active());
    std::lock_guard lock(caches.mutex);
    // Another service became active while this one was asked: its answer is not kept.
    if (generation != Engine::PublisherService::Generation()) return answer;
    caches.FollowService(generation);
    return cache.try_emplace(std::string(key), std::move(answer)).first->second;
}

}  // namespace

std::string PublisherExtension::GetRemoteString(std::string_view key, std::string_view defaultValue) {
    return Cached(TheCaches()._remoteStringDict, key, defaultValue,
                  [&](Engine::IPublisherService& s) { return s.GetRemoteString(key, defaultValue); });
}

float PublisherExtension::GetRemoteFloat(std::string_view key, float defaultValue) {
    return Cached(TheCaches()._remoteFloatDict, key, defaultValue,
                  [&](Engine::IPublisherService& s) { return s.GetRemoteFloat(key, defaultValue); });
}

int PublisherExtension::GetRemoteInt(std::string_view key, int defaultValue) {
    return Cached(TheCaches()._remoteIntDict, key, defaultValue,
                  [&](Engine::IPublisherService& s) { return s.GetRemoteInt(key, defaultValue); });
}

std::int64_t PublisherExtension::GetRemoteLong(std::string_view key, std::int64_t defaultValue) {
    return Cached(TheCaches()._remoteLongDict, key, defaultValue,
                  [&](Engine::IPublisherService& s) { return s.GetRemoteLong(key, defaultValue); });
}

bool PublisherExtension::GetRemoteBool(std::string_view key, bool defaultValue) {
    return Cached(TheCaches()._remoteBoolDict, key, defaultValue,
                  [&](Engine::IPublisherService& s) { return s.GetRemoteBool(key, defaultValue); });
}

}  // namespace OrvaneCore::Analytics
