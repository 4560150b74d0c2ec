// How far into the randomised levels a run is, for the targets that grow harder there: the round through
// the pool of random levels, counted from 1, taken from the distance between the level number and the
// number of authored levels.
#pragma once

namespace OrvaneGame::Managers {

struct RandomLevelRound {
    // |levelNumber − authoredLevels| ÷ randomLevels (0 without random levels) + 1.
    static int Of(int levelNumber, int authoredLevels, int randomLevels);
    // The round of the level being played, from the game and level managers; 0 when the level is not a
    // randomised one or there is no game manager.
    static int Current();
};

}  // namespace OrvaneGame::Managers
