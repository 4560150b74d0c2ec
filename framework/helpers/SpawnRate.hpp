// Hands out indices from a fixed quota, like drawing cards without putting them back: index i comes out
// countList[i] times per cycle, in random order, and the quotas refill when the cycle is used up.
#pragma once
#include <map>
#include <span>
#include <vector>

namespace OrvaneCore::Essential {

class SpawnRate {
public:
    // Counts summing to 0 or less log "Rate max count must be bigger than 0"; such a rate draws nothing.
    explicit SpawnRate(const std::vector<int>& countList);

    // Draw following the remaining quotas.
    int Get();
    // Draw weighted by `percents` among the indices with quota left (negative weights count as 0). When the
    // weights of those indices sum to 0, their remaining quotas stand in for their zero weights. The caller's
    // weights are never changed.
    int Get(std::span<const int> percents);
    // Stores weights for GetWithRatio; later draws never change them.
    void SetNewRatio(std::span<const int> percents);
    int GetWithRatio();
    // Refills every quota and starts a new cycle.
    void Reset();
    // Each index's share of the total, computed at construction.
    const std::vector<float>& GetConstructRatio() const { return _constructRatioList; }

    // Quota left for `index` in this cycle (0 for an unknown index).
    int Remaining(int index) const;
    int CurrentCount() const { return _currentCount; }
    int MaxCount() const { return _maxCount; }

    // Returned when no index has quota left to give (a rate built from counts that sum to 0 or less).
    static constexpr int NoIndex = -1;

private:
    int WeightedDraw(std::span<const int> weights);
    // A draw past the last interval (r at the very top, shares summing just under 1) falls to the last
    // index that can still give, never to one whose quota is spent.
    int LastWithQuota() const;
    int Finish(int index);

    std::map<int, int> _spawnRateDict;        // remaining quota per index this cycle
    std::map<int, int> _spawnRateConstDict;   // full quota per index
    std::vector<float> _constructRatioList;
    std::vector<int> _weightedIndexList;
    std::vector<int> _currentRatioList;
    std::vector<int> _weightScratch;
    int _currentCount = 0;
    int _maxCount = 0;
};

}  // namespace OrvaneCore::Essential
