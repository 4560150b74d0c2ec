/*
 * Polls the pointer each frame and turns press, hold and release into calls on touched scene
 * objects. A press casts once per catalog item into that item's own buffer, and Pick reduces the
 * hits to one object, which the item then remembers by id. Hold and release never cast again: they
 * resolve that id, so the touch stays with the picked object even when the pointer leaves it.
 * Construct has to run first, since without the working catalog the three touch methods return at
 * once.
 */
#include "framework/helpers/raycast/RaycastManager.hpp"

#include <algorithm>
#include <span>

#include "engine/camera/Camera.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/services/Input.hpp"
#include "engine/services/Log.hpp"
#include "engine/ui/Raycast.hpp"
#include "framework/helpers/OrvaneObjectHelper.hpp"
#include "framework/helpers/raycast/IRaycastable.hpp"

namespace OrvaneCore::Essential::RaycastSystem {

using OrvaneCore::Helpers::OrvaneObjectHelper;

ORVANE_REGISTER_COMPONENT(RaycastManager)

void RaycastManager::Fields(Engine::FieldVisitor& v) {
    v.Field("raycastCatalogBlueprint", &RaycastManager::raycastCatalogBlueprint);
}

void RaycastManager::Construct() {
    MakeSingleton<RaycastManager>();
    if (raycastCatalogBlueprint) {
        // Touches write into the items, so the manager works on a clone and leaves the shared
        // asset alone; Initialize then sizes the hit buffers, which the casts need in order to
        // report anything.
        _raycastCatalog = raycastCatalogBlueprint->GetClone();
        _raycastCatalog->Initialize();
    } else {
        Engine::Log::Warning("RaycastManager: no raycast catalog, world touches are off");
    }
    _mainCamera.Reset(Engine::Camera::Main());
}

void RaycastManager::Update() {
    const Engine::Vector2 p = Engine::Input::PointerPosition();
    const Engine::Vector3 pos(p.x, p.y, 0.0f);
    if (Engine::Input::PointerPressedThisFrame()) StartTouch(pos);
    if (Engine::Input::PointerHeld()) PerformingTouch(pos);
    if (Engine::Input::PointerReleasedThisFrame()) EndTouch(pos);
}

Engine::Camera* RaycastManager::MainCamera() {
    // Looked up again only while the reference is empty, so a camera first found by a later press
    // is kept from then on.
    if (!_mainCamera) _mainCamera.Reset(Engine::Camera::Main());
    return _mainCamera.Get();
}

bool RaycastManager::IsRaycastHittingUIObject(const Engine::Vector2& position) const {
    return Engine::UI::IsPointerOverUI(position);
}

void RaycastManager::StartTouch(const Engine::Vector3& mousePos) {
    if (!_raycastCatalog) return;
    Engine::Camera* camera = MainCamera();
    if (!camera) return;
    const Engine::Ray ray = camera->ScreenPointToRay(mousePos);
    const Engine::Vector3 cameraPos = camera->transform().Position();
    for (RaycastItem& item : _raycastCatalog->RaycastItemList()) {
        auto& hits = item.HitTouchableArray();
        const size_t n = Engine::Physics::SphereCastNonAlloc(ray, item.sphereCastRadius, std::span(hits),
                                                             Engine::Physics::Infinity, item.layerMask.value);
        if (n == 0) continue;
        // Skips this item only; items without checkUI still react to the same press.
        if (item.checkUI && IsRaycastHittingUIObject(Engine::Vector2(mousePos))) continue;
        Pick(item, cameraPos, n, mousePos);
    }
}

void RaycastManager::Pick(RaycastItem& item, const Engine::Vector3& cameraPos, size_t hitCount,
                          const Engine::Vector3& mousePos) {
    // The records hold raw pointers that are good only during this pick, so they are dropped
    // before each new one.
    _records.clear();
    for (size_t i = 0; i < hitCount; ++i) {
        const Engine::RaycastHit& hit = item.HitTouchableArray()[i];
        if (!hit.collider || !hit.collider->IsAlive()) continue;
        IRaycastable* found = nullptr;
        if (!OrvaneObjectHelper::TryToGetObj<IRaycastable>(hit.collider->gameObject().GetInstanceID(), found)) continue;
        const float distance = Engine::Math::Distance(cameraPos, hit.point);
        // Hits at exactly the same distance count once, the first in buffer order. An object hit
        // through two colliders at different distances gets two records, which does no harm
        // because one record is chosen.
        const bool taken = std::any_of(_records.begin(), _records.end(), [&](const auto& r) { return r.first == distance; });
        if (!taken) _records.emplace_back(distance, found);
    }
    // Nearest first; an ignore-marked object drops itself and everything farther.
    std::stable_sort(_records.begin(), _records.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // With records at 2 (order 0), 5 (ignored) and 7 (order 9), only the one at 2 is left. Without
    // an ignored object the search returns end() and nothing is erased.
    const auto blocker = std::find_if(_records.begin(), _records.end(),
                                      [](const auto& r) { return r.second->RaycastOrder() == RaycastIgnoreOrder; });
    _records.erase(blocker, _records.end());
    if (_records.empty()) return;
    // The highest order wins, the nearest within it: the first of the highest order in distance order.
    auto best = _records.begin();
    // The strict comparison lets the nearer object win a tie: orders 1, 3, 3 at distances 2, 4, 6
    // choose the one at 4.
    for (auto it = _records.begin(); it != _records.end(); ++it)
        if (it->second->RaycastOrder() > best->second->RaycastOrder()) best = it;
    IRaycastable& chosen = *best->second;
    // Remembered before the call, so a raycastable that destroys itself when pressed is simply not found.
    item.SetCurrent(chosen);
    chosen.RaycastStartTouch(mousePos);
}

void RaycastManager::PerformingTouch(const Engine::Vector3& mousePos) {
    if (!_raycastCatalog) return;
    for (RaycastItem& item : _raycastCatalog->RaycastItemList()) {
        if (!item.HaveRaycastItem()) continue;
        if (IRaycastable* current = item.CurrentRaycastable()) current->RaycastPerformingTouch(mousePos);
        else item.ClearCurrent();   // destroyed or disabled while held: it hears nothing more
    }
}

void RaycastManager::EndTouch(const Engine::Vector3& mousePos) {
    if (!_raycastCatalog) return;
    for (RaycastItem& item : _raycastCatalog->RaycastItemList()) {
        if (!item.HaveRaycastItem()) continue;
        IRaycastable* current = item.CurrentRaycastable();
        // Forgotten before the call, so the item already counts as untouched while the object
        // handles its release.
        item.ClearCurrent();
        if (current) current->RaycastEndTouch(mousePos);
    }
}

}  // namespace OrvaneCore::Essential::RaycastSystem
