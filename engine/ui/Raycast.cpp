#include "engine/ui/Raycast.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/DrawList.hpp"
#include "engine/ui/Graphic.hpp"

namespace Engine::UI {
namespace {

bool Hits(const DrawItem& item, const Vector2& p) {
    return item.graphic->raycastTarget && item.group.blocksRaycasts && item.screenRect.Contains(p);
}

RaycastResult ResultOf(const DrawItem& item) {
    return {item.graphic, &item.graphic->gameObject(), item.canvas, item.screenRect};
}

// The walk's storage is kept between calls: taps come often and the list is rebuilt each time.
std::vector<DrawItem>& Scratch() {
    thread_local std::vector<DrawItem> items;
    return items;
}

}  // namespace

std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) {
    std::vector<DrawItem>& items = Scratch();
    BuildDrawList(items);
    std::vector<RaycastResult> hits;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (Hits(*it, screenPoint)) hits.push_back(ResultOf(*it));
    return hits;
}

RaycastResult RaycastFirst(const Vector2& screenPoint) {
    std::vector<DrawItem>& items = Scratch();
    BuildDrawList(items);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (Hits(*it, screenPoint)) return ResultOf(*it);
    return {};
}

bool IsPointerOverUI(const Vector2& screenPoint) { return RaycastFirst(screenPoint).graphic != nullptr; }

}  // namespace Engine::UI
