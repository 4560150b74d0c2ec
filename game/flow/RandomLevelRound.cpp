/*
 * Turns the saved level number and the sizes of the two level lists into a round, with the
 * arithmetic kept apart from the manager look-ups.
 */
#include "game/flow/RandomLevelRound.hpp"

#include <cstdlib>
#include <algorithm>
#include <limits>

#include "framework/core/Singleton.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"

namespace OrvaneGame::Managers {

int RandomLevelRound::Of(int levelNumber, int authoredLevels, int randomLevels) {
    // Widened to 64 bits before the subtraction, so extreme numbers cannot overflow. With 20
    // authored and 10 random levels, number 35 gives distance 15, one full step and round 2;
    // number 12 gives distance 8 and round 1.
    const long long distance = std::llabs(static_cast<long long>(levelNumber) - authoredLevels);
    const long long steps = randomLevels > 0 ? distance / randomLevels : 0;
    // A level number near the int limit with a pool of one would overflow the caller's arithmetic.
    return static_cast<int>(std::min<long long>(steps + 1, std::numeric_limits<int>::max()));
}

int RandomLevelRound::Current() {
    using OrvaneCore::Managers::Singleton;
    auto gm = Singleton::Get<GameManager>();
    if (!gm || !gm->CoreSaveData().IsRandom) return 0;
    auto lm = Singleton::Get<LevelManager>();
    // Without a level manager both sizes are 0, so a randomised run counts as round 1.
    const int authored = lm ? static_cast<int>(lm->LevelList().size()) : 0;
    const int random = lm ? static_cast<int>(lm->RandomLevelList().size()) : 0;
    return Of(gm->CoreSaveData().LevelNumber, authored, random);
}

}  // namespace OrvaneGame::Managers
