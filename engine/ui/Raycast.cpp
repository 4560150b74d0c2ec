#include "engine/ui/Raycast.hpp"

#include <atomic>
#include <cstdint>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/services/Screen.hpp"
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

struct CanvasKey {
    const Canvas* canvas;
    int sortOrder;
    Vector2 resolution;
    friend bool operator==(const CanvasKey&, const CanvasKey&) = default;
};

// The list and what it was built from.
struct HitList {
    std::vector<DrawItem> items;
    LayoutWatch watch;
    bool built = false;
    int frame = 0;
    uint64_t changes = 0;
    uint64_t parents = 0;
    int width = 0;
    int height = 0;
    std::vector<CanvasKey> canvases;
    std::vector<CanvasKey> scratch;
};

std::atomic<uint64_t> g_changes{0};

// A finger held on the screen asks every frame. While nothing was shown, hidden, created or destroyed, the
// list built earlier still serves once its watch finds the tree, every layout, scale and canvas group as it
// was; the interface is walked again only when something changed. Objects moved between parents elsewhere
// (the road's pooled effects) cost the watch's look, not a walk.
const std::vector<DrawItem>& FrameList() {
    thread_local HitList list;
    list.scratch.clear();
    for (const Canvas* c : Canvas::ActiveRootCanvases()) list.scratch.push_back({c, c->sortOrder, c->ReferenceResolution()});
    const int frame = Time::FrameCount();
    const uint64_t changes = InterfaceChanges();
    const uint64_t parents = Scene::ParentChanges();
    if (list.built && list.changes == changes && list.width == Screen::Width() && list.height == Screen::Height() &&
        list.canvases == list.scratch && ((list.frame == frame && list.parents == parents) || list.watch.Unchanged())) {
        list.frame = frame;
        list.parents = parents;
        return list.items;
    }
    BuildDrawList(list.items, &list.watch);
    list.built = true;
    list.frame = frame;
    list.changes = changes;
    list.parents = parents;
    list.width = Screen::Width();
    list.height = Screen::Height();
    std::swap(list.canvases, list.scratch);
    return list.items;
}

}  // namespace

void InterfaceChanged() { g_changes.fetch_add(1, std::memory_order_relaxed); }
uint64_t InterfaceChanges() { return g_changes.load(std::memory_order_relaxed); }

std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) {
    const std::vector<DrawItem>& items = FrameList();
    std::vector<RaycastResult> hits;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (Hits(*it, screenPoint)) hits.push_back(ResultOf(*it));
    return hits;
}

RaycastResult RaycastFirst(const Vector2& screenPoint) {
    const std::vector<DrawItem>& items = FrameList();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (Hits(*it, screenPoint)) return ResultOf(*it);
    return {};
}

bool IsPointerOverUI(const Vector2& screenPoint) { return RaycastFirst(screenPoint).graphic != nullptr; }

}  // namespace Engine::UI
