// Base of the parts of a running unit that its manager builds once it knows the unit's settings.
#pragma once
#include <memory>

#include "engine/core/Component.hpp"

namespace OrvaneGame::InGame::UnitPhysicalSystem {

class UnitSettings;
class UnitManager;

class UnitComponent : public Engine::Component {
public:
    virtual void Construct(std::shared_ptr<const UnitSettings> unitSettings, UnitManager* unitManager) = 0;

    bool IsConstructed() const { return _isConstructed; }
    void SetIsConstructed(bool constructed) { _isConstructed = constructed; }

private:
    bool _isConstructed = false;
};

}  // namespace OrvaneGame::InGame::UnitPhysicalSystem
