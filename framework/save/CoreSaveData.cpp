/*
 * Turns the progress record into JSON text and back. The two functions list the same keys, so a
 * new saved field needs a line in both.
 */
#include "framework/save/CoreSaveData.hpp"

#include "framework/save/SaveJson.hpp"

namespace OrvaneCore::SaveSystem {

// Assigns field by field because replacing the whole record would also wipe the hand fields and
// the queue.
void CoreSaveData::ResetValues() {
    Score = 0.0f;
    HighDistance = 0.0f;
    LevelEndCompleteCount = 0;
    LevelNumber = 0;
    LevelIndex = 0;
    IsRandom = false;
}

std::string ToSaveJson(const CoreSaveData& d) {
    SaveJsonWriter w("CoreSaveData");
    w.BeginObject();
    // The bounds match those in FromSaveJson, keeping the level number plus one within an int.
    w.Field("LevelNumber", d.LevelNumber, 0, CoreSaveData::MaxLevelNumber);
    w.Field("LevelIndex", d.LevelIndex);
    w.Field("IsRandom", d.IsRandom);
    w.Field("HighDistance", d.HighDistance);
    w.Field("LevelEndCompleteCount", d.LevelEndCompleteCount);
    w.Field("Score", d.Score);
    w.Field("HandStartLevelIndex", d.HandStartLevelIndex);
    w.Field("HandStartLevelXp", d.HandStartLevelXp);
    w.EndObject();
    return w.Text();
}

SaveReadReport FromSaveJson(std::string_view text, CoreSaveData& out) {
    // Nothing of the caller's earlier record survives, the previous-level queue included.
    out = CoreSaveData{};
    return ReadSaveText(text, [&out](SaveJsonReader& r) {
        r.Read("LevelNumber", out.LevelNumber, 0, CoreSaveData::MaxLevelNumber);
        r.Read("LevelIndex", out.LevelIndex);
        r.Read("IsRandom", out.IsRandom);
        r.Read("HighDistance", out.HighDistance);
        r.Read("LevelEndCompleteCount", out.LevelEndCompleteCount);
        r.Read("Score", out.Score);
        r.Read("HandStartLevelIndex", out.HandStartLevelIndex);
        r.Read("HandStartLevelXp", out.HandStartLevelXp);
    });
}

}  // namespace OrvaneCore::SaveSystem
