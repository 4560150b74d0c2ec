// The remote-configuration keys of the steering: its dead zone and its sensitivity.
#pragma once
#include "framework/analytics/RemoteKeys.hpp"

namespace OrvaneCore::InputSystemHandler {

struct InputSystemRemoteKeys {
    static constexpr const char* MinDistanceToMove = Analytics::RemoteKeys::MinDistanceToMove;
    static constexpr const char* MinSwerveDelta = Analytics::RemoteKeys::MinSwerveDelta;
};

}  // namespace OrvaneCore::InputSystemHandler
