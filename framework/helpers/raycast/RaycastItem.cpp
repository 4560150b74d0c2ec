/*
 * Holds one item's touch state: a hit buffer sized once, and the id of the picked object with a
 * flag, resolved through the registry on each lookup.
 */
#include "framework/helpers/raycast/RaycastItem.hpp"

#include <algorithm>

#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "framework/helpers/raycast/IRaycastable.hpp"

namespace OrvaneCore::Essential::RaycastSystem {

using OrvaneCore::Helpers::OrvaneObjectHelper;

void RaycastItem::Initialize() {
    // A negative capacity becomes an empty buffer; cast straight to size_t it would ask for a huge
    // one.
    _hits.assign(static_cast<size_t>(std::max(hitArrayCapacity, 0)), Engine::RaycastHit{});
    ClearCurrent();
}

IRaycastable* RaycastItem::CurrentRaycastable() const {
    if (!_haveRaycastItem) return nullptr;
    IRaycastable* found = nullptr;
    OrvaneObjectHelper::TryToGetObj<IRaycastable>(_currentId, found);
    return found;
}

void RaycastItem::SetCurrent(IRaycastable& raycastable) {
    _currentId = raycastable.InstanceID();
    _haveRaycastItem = true;
}

void RaycastItem::ClearCurrent() {
    _currentId = 0;
    _haveRaycastItem = false;
}

}  // namespace OrvaneCore::Essential::RaycastSystem
