// The player's progress: level reached, random mode, best bonus distance, money and the hand level at the
// start of a level. Saved in "/CoreSaveFile.orvane".
#pragma once
#include <limits>
#include <queue>
#include <string>
#include <string_view>

#include "framework/save/BaseSaveData.hpp"
#include "framework/save/SaveReadReport.hpp"

namespace OrvaneCore::SaveSystem {

struct CoreSaveData : BaseSaveData {
    // The most levels won that the record holds: the number shown and reported is one more, and must fit.
    static constexpr int MaxLevelNumber = std::numeric_limits<int>::max() - 1;

    int LevelNumber = 0;                      // levels won so far, 0 to MaxLevelNumber
    int LevelIndex = 0;                       // the level to load next
    bool IsRandom = false;
    std::queue<int> PreviousLevelIndexList;   // recently loaded levels; not saved, so empty after a load
    float HighDistance = 0.0f;
    int LevelEndCompleteCount = 0;
    float Score = 0.0f;                       // the money total
    int HandStartLevelIndex = 1;
    float HandStartLevelXp = 0.0f;

    // Back to a fresh start, except the hand fields and the previous-level queue.
    void ResetValues();
    void SetIsRandom(bool isRandom) { IsRandom = isRandom; }
    void SetPreviousLevelList(const std::queue<int>& previous) { PreviousLevelIndexList = previous; }
};

// The file's JSON text, without the byte-order mark.
std::string ToSaveJson(const CoreSaveData& data);
// Replaces `out` with a fresh record and reads the text's fields into it; a level number outside 0 to
// MaxLevelNumber is clamped into that range.
SaveReadReport FromSaveJson(std::string_view text, CoreSaveData& out);

}  // namespace OrvaneCore::SaveSystem
