/*
 * Pairs each reported level start with at most one end. The _isLevelStarted flag opens on
 * LevelStarted and closes on a win, a fail or a new load; calls that don't fit its state are
 * dropped. The number comes from the shared source at the moment of reporting.
 */
#include "framework/analytics/PublisherEventManager.hpp"

#include "engine/content/Registration.hpp"
#include "framework/analytics/PublisherEvents.hpp"

namespace OrvaneCore::Managers {

ORVANE_REGISTER_COMPONENT(PublisherEventManager)

namespace {
std::function<int()>& Source() {
    static std::function<int()> source;
    return source;
}
}  // namespace

void PublisherEventManager::SetLevelNumberSource(std::function<int()> source) { Source() = std::move(source); }

void PublisherEventManager::Construct() { MakeSingleton<PublisherEventManager>(); }

void PublisherEventManager::LevelStarted() {
    if (_isLevelStarted) return;
    _isLevelStarted = true;
    if (Source()) Analytics::PublisherEvents::LevelStarted(Source()());
}

void PublisherEventManager::LevelWinCase() {
    if (!_isLevelStarted) return;
    // Closed even when no source is set, so a later LevelFailCase for the same level does nothing.
    _isLevelStarted = false;
    if (Source()) Analytics::PublisherEvents::LevelCompleted(Source()());
}

void PublisherEventManager::LevelFailCase() {
    if (!_isLevelStarted) return;
    _isLevelStarted = false;
    if (Source()) Analytics::PublisherEvents::LevelFailed(Source()());
}

void PublisherEventManager::LevelLoading() { _isLevelStarted = false; }

}  // namespace OrvaneCore::Managers
