/*
 * Tests the quota draw against figures worked out separately from the same counts. Awake builds
 * the rate and the expected shares, RunCheck tallies the indices drawn over whole cycles, and
 * CheckShares and CheckCounts compare the two sides and log the outcome. The draws per pass must
 * equal the sum of the counts, or the tallies would straddle two cycles.
 */
#include "framework/helpers/SpawnRateChecker.hpp"

#include <array>
#include <charconv>
#include <string>

#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"

namespace OrvaneCore::Essential {

ORVANE_REGISTER_COMPONENT(SpawnRateChecker)

namespace {
// Zero weights for indices 0 and 3 make a cycle use both weightings: once the 14 units of indices
// 1 and 2 are gone, the weights left sum to 0 and the remaining quotas decide.
constexpr std::array<int, 4> CheckWeights{0, 3, 45, 0};
constexpr int Passes = 5;
constexpr int PlainDraw = 2;   // the one draw of each pass that ignores the weights

// Writes the shortest text that reads back as the same float, so shares differing only in the last
// bit still look different in the log.
std::string Text(float v) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}
}  // namespace

void SpawnRateChecker::Awake() {
    _constructIntCountList = {5, 6, 8, 10};
    _maxCount = 0;
    for (int count : _constructIntCountList) _maxCount += count;
    _rate = std::make_unique<SpawnRate>(_constructIntCountList);
    ResetCounters();
    _constructRatioList.clear();
    for (int count : _constructIntCountList)
        _constructRatioList.push_back(static_cast<float>(count) / static_cast<float>(_maxCount));
}

void SpawnRateChecker::ResetCounters() {
    _indexCounterDict.clear();
    for (int i = 0; i < static_cast<int>(_constructIntCountList.size()); ++i) _indexCounterDict[i] = 0;
}

bool SpawnRateChecker::RunCheck() {
    if (!_rate) Awake();
    for (int pass = 0; pass < Passes; ++pass) {
        ResetCounters();
        for (int draw = 0; draw < _maxCount; ++draw) {
            int index;
            if (draw == PlainDraw) {
                index = _rate->Get();
            } else {
                _rate->SetNewRatio(CheckWeights);
                index = _rate->GetWithRatio();
            }
            // A NoIndex result is tallied under -1, which CheckCounts does not read; it shows up
            // as a shortfall at another index.
            _indexCounterDict[index] += 1;
        }
        // Each pass is one whole cycle, so each must give the counts exactly.
        if (!CheckShares() || !CheckCounts()) return false;
    }
    return true;
}

// Exact float comparison works because both sides convert the same ints to float and divide them;
// computing one side in double could break it.
bool SpawnRateChecker::CheckShares() {
    const std::vector<float>& rateShares = _rate->GetConstructRatio();
    for (size_t i = 0; i < _constructRatioList.size(); ++i) {
        const float rateShare = i < rateShares.size() ? rateShares[i] : 0.0f;
        if (_constructRatioList[i] != rateShare) {
            Engine::Log::Error("Ratio Problem index: " + std::to_string(i) + " Init Ratio: " +
                               Text(_constructRatioList[i]) + " Rate Ratio: " + Text(rateShare));
            return false;
        }
    }
    Engine::Log::Info("Ratio Success!");
    return true;
}

bool SpawnRateChecker::CheckCounts() {
    for (int i = 0; i < static_cast<int>(_constructIntCountList.size()); ++i) {
        const int count = _constructIntCountList[static_cast<size_t>(i)];
        const int counter = _indexCounterDict[i];
        if (count != counter) {
            Engine::Log::Error("Count Problem index: " + std::to_string(i) + " Current Count: " +
                               std::to_string(counter) + " Rate Count: " + std::to_string(count));
            ResetCounters();
            return false;
        }
    }
    ResetCounters();
    Engine::Log::Info("Count Success");
    return true;
}

}  // namespace OrvaneCore::Essential
