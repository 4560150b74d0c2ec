// Developer check of SpawnRate: runs five full cycles over the quotas 5, 6, 8, 10 with mixed plain and
// weighted draws and logs whether the shares and the per-cycle counts came out right.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "framework/helpers/SpawnRate.hpp"

namespace OrvaneCore::Essential {

class SpawnRateChecker : public Engine::Component {
public:
    void Awake() override;

    // Five passes of one cycle each; after each, the share check and the count check. Stops at the first
    // problem; true when every pass passed.
    bool RunCheck();

private:
    void ResetCounters();
    bool CheckShares();
    bool CheckCounts();

    std::unique_ptr<SpawnRate> _rate;
    std::vector<float> _constructRatioList;
    std::vector<int> _constructIntCountList;
    std::map<int, int> _indexCounterDict;
    int _maxCount = 0;
};

}  // namespace OrvaneCore::Essential
