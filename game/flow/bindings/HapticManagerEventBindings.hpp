// The haptic manager's binding asset: listed with the others so that a game can hook haptic events, but
// this game binds nothing to them.
#pragma once
#include "framework/core/BaseEventBindings.hpp"

namespace OrvaneGame::Bindings {

class HapticManagerEventBindings : public OrvaneCore::Managers::BaseEventBindings {
public:
    void BindEvents() override {}
};

}  // namespace OrvaneGame::Bindings
