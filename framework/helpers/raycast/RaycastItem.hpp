// One kind of world touch: which layers its cast meets, how wide the cast is, how many hits it sees, and
// whether a press on the interface leaves it idle. While a press lasts it remembers the object it picked,
// by instance id, so an object destroyed or disabled meanwhile is simply not found again.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace OrvaneCore::Essential::RaycastSystem {

class IRaycastable;

struct RaycastItem {
    std::string name;               // key of the item in the catalog's map; unique
    Engine::LayerMask layerMask;
    float sphereCastRadius = 1.0f;
    int hitArrayCapacity = 16;      // hits beyond this many are not seen
    bool checkUI = false;           // skip the item when the press lands on a widget

    // A new hit buffer of hitArrayCapacity entries, and nothing touched.
    void Initialize();

    std::vector<Engine::RaycastHit>& HitTouchableArray() { return _hits; }
    bool HaveRaycastItem() const { return _haveRaycastItem; }
    // The object being touched through this item, looked up again now; nullptr when there is none or it has
    // gone from the registry (destroyed or disabled) since it was picked.
    IRaycastable* CurrentRaycastable() const;
    Engine::InstanceId CurrentRaycastableId() const { return _currentId; }

    void SetCurrent(IRaycastable& raycastable);
    void ClearCurrent();

private:
    std::vector<Engine::RaycastHit> _hits;
    Engine::InstanceId _currentId = 0;
    bool _haveRaycastItem = false;
};

}  // namespace OrvaneCore::Essential::RaycastSystem
