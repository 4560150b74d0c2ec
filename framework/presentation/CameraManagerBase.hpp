// Base of the camera managers; a manager with nothing of its own beyond the manager hooks.
#pragma once
#include "framework/core/ManagerBase.hpp"

namespace OrvaneCore::Managers {

class CameraManagerBase : public ManagerBase {};

}  // namespace OrvaneCore::Managers
