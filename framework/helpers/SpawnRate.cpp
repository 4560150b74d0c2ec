/*
 * Draws indices from limited quotas by cutting the unit interval into one slice per candidate and
 * seeing which slice a random point hits. Get() sizes the slices by remaining quota, while the
 * weighted draws share WeightedDraw, which sizes them by weight. Both end in Finish, the one place
 * that spends quota, so the running count stays in step with the quota map and the next cycle
 * starts on time.
 */
#include "framework/helpers/SpawnRate.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/services/Log.hpp"
#include "engine/services/Random.hpp"

namespace OrvaneCore::Essential {

namespace {

constexpr const char* MaxCountError = "Rate max count must be bigger than 0";

// Adds in 64 bits and clamps, because int overflow is undefined; INT_MAX plus 1 stays INT_MAX.
int AddSaturated(int total, int value) {
    const int64_t sum = static_cast<int64_t>(total) + value;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The draw shared by every kind of pick: uniform in [0.01, 1], both ends possible.
double DrawPoint() { return Engine::Random::Range(0.01f, 1.0f); }

}  // namespace

SpawnRate::SpawnRate(const std::vector<int>& countList) {
    for (int i = 0; i < static_cast<int>(countList.size()); ++i) {
        _spawnRateDict[i] = countList[static_cast<size_t>(i)];
        _spawnRateConstDict[i] = countList[static_cast<size_t>(i)];
        _maxCount = AddSaturated(_maxCount, countList[static_cast<size_t>(i)]);
    }
    if (_maxCount <= 0) Engine::Log::Error(MaxCountError);

    _constructRatioList.clear();
    for (const auto& [index, count] : _spawnRateDict)
        _constructRatioList.push_back(_maxCount == 0 ? 0.0f
                                                     : static_cast<float>(count) / static_cast<float>(_maxCount));
}

// With quotas 5, 6, 8 and 10 left, the slices end at 5/29, 11/29, 19/29 and 1, so r = 0.5 gives
// index 2 (about 0.379 to 0.655). A spent quota has a slice of zero width and cannot match.
int SpawnRate::Get() {
    if (_maxCount - _currentCount <= 0) {
        Engine::Log::Error(MaxCountError);
        return NoIndex;
    }
    const double r = DrawPoint();
    const double left = static_cast<double>(_maxCount - _currentCount);
    double low = 0.0;
    for (const auto& [index, remaining] : _spawnRateDict) {
        const double high = low + remaining / left;
        if (r >= low && r < high) return Finish(index);
        low = high;
    }
    return Finish(LastWithQuota());
}

int SpawnRate::Get(std::span<const int> percents) { return WeightedDraw(percents); }

void SpawnRate::SetNewRatio(std::span<const int> percents) {
    _currentRatioList.assign(percents.begin(), percents.end());
}

int SpawnRate::GetWithRatio() { return WeightedDraw(_currentRatioList); }

int SpawnRate::WeightedDraw(std::span<const int> weights) {
    if (_maxCount - _currentCount <= 0) {
        Engine::Log::Error(MaxCountError);
        return NoIndex;
    }
    _weightedIndexList.clear();
    const double r = DrawPoint();

    // The weights in effect live in a scratch copy, so neither the caller's array nor the stored ratio
    // changes when remaining quotas stand in for zero weights.
    _weightScratch.assign(weights.size(), 0);
    int64_t sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        // Skips spent indices and also weights beyond the quota list, for which Remaining returns
        // 0.
        if (Remaining(static_cast<int>(i)) <= 0) continue;
        _weightedIndexList.push_back(static_cast<int>(i));
        _weightScratch[i] = std::max(weights[i], 0);
        sum += _weightScratch[i];
    }
    if (sum <= 0) {
        sum = 0;
        for (int i : _weightedIndexList) {
            int& w = _weightScratch[static_cast<size_t>(i)];
            if (w == 0) w = Remaining(i);
            sum += w;
        }
    }

    // At r = 1 no half-open slice matches. With weights 0, 3, 45, 0 the fallback is then index 2;
    // LastWithQuota alone could give index 3 despite its zero weight.
    int lastWeighted = NoIndex;
    if (sum > 0) {
        double low = 0.0;
        for (int i : _weightedIndexList) {
            const int w = _weightScratch[static_cast<size_t>(i)];
            const double high = low + static_cast<double>(w) / static_cast<double>(sum);
            if (r >= low && r < high) return Finish(i);
            low = high;
            if (w > 0) lastWeighted = i;
        }
    }
    return Finish(lastWeighted != NoIndex ? lastWeighted : LastWithQuota());
}

void SpawnRate::Reset() {
    _currentCount = 0;
    _maxCount = 0;
    _spawnRateDict.clear();
    for (const auto& [index, count] : _spawnRateConstDict) {
        _spawnRateDict[index] = count;
        _maxCount = AddSaturated(_maxCount, count);
    }
}

int SpawnRate::Remaining(int index) const {
    const auto it = _spawnRateDict.find(index);
    return it == _spawnRateDict.end() ? 0 : it->second;
}

int SpawnRate::LastWithQuota() const {
    for (auto it = _spawnRateDict.rbegin(); it != _spawnRateDict.rend(); ++it)
        if (it->second > 0) return it->first;
    return NoIndex;
}

// The draw that uses up a cycle refills it at once, so Remaining and CurrentCount already describe
// the new cycle when it returns. The index is taken by value because Get passes a key of the map
// that Reset clears.
int SpawnRate::Finish(int index) {
    if (index == NoIndex) {
        Engine::Log::Error(MaxCountError);
        return NoIndex;
    }
    _currentCount += 1;
    _spawnRateDict[index] -= 1;
    if (_maxCount - _currentCount <= 0) Reset();
    return index;
}

}  // namespace OrvaneCore::Essential
