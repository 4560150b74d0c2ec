// Reports each level's start and end to the publisher exactly once.
#pragma once
#include <functional>

#include "framework/core/ManagerBase.hpp"

namespace OrvaneCore::Managers {

class PublisherEventManager : public ManagerBase {
public:
    void Construct() override;

    void LevelStarted();
    void LevelWinCase();
    void LevelFailCase();
    // A level is about to load (a restart or the next level): a start still open is closed without an end,
    // so the new level's start is reported and no old end is ever reported under the new level's number.
    void LevelLoading();
    bool IsLevelStarted() const { return _isLevelStarted; }

    // The level number reported: the game's core record's LevelNumber + 1, supplied by the game (the
    // framework does not know the game manager). Without it nothing is reported.
    static void SetLevelNumberSource(std::function<int()> source);

private:
    bool _isLevelStarted = false;
};

}  // namespace OrvaneCore::Managers
