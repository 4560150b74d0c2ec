#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <typeinfo>

#include "engine/core/GameObject.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"
#include "engine/services/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Raycast.hpp"

namespace Engine::UI {
namespace {

// Canvases that are enabled, in the order they were enabled. Kept as handles: a canvas destroyed without
// its disable hook reaching us (it always should) still reads as gone.
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

bool Usable(const Vector2& resolution) {
    return std::isfinite(resolution.x) && std::isfinite(resolution.y) && resolution.x >= 1.0f && resolution.y >= 1.0f;
}

}  // namespace

Rect CanvasMetrics::CanvasToScreen(const Rect& r) const {
    Vector2 mn = CanvasToScreen(r.Min());
    return {mn.x, mn.y, r.width * scaleFactor, r.height * scaleFactor};
}

Vector2 CanvasMetrics::ScreenToCanvas(const Vector2& p) const {
    if (!(scaleFactor > 0.0f)) return Vector2(0.0f);
    return (p - screenRect.Min()) / scaleFactor;
}

CanvasMetrics CanvasMetrics::Compute(Vector2 reference, int screenWidth, int screenHeight) {
    if (!Usable(reference)) reference = {Canvas::ReferenceWidth, Canvas::ReferenceHeight};
    CanvasMetrics m;
    if (screenWidth <= 0 || screenHeight <= 0) {
        // Nothing to draw on: keep the layout in reference pixels and put the canvas nowhere.
        m.size = reference;
        return m;
    }
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    // Compare aspects by cross-multiplying so that no ratio is ever divided by a zero.
    if (h * reference.x >= w * reference.y) {
        m.scaleFactor = w / reference.x;
        m.size = {reference.x, h / m.scaleFactor};
        m.screenRect = {0.0f, 0.0f, w, h};
    } else {
        m.scaleFactor = h / reference.y;
        m.size = reference;
        const float shown = reference.x * m.scaleFactor;
        m.screenRect = {(w - shown) * 0.5f, 0.0f, shown, h};
        m.letterboxed = true;
    }
    return m;
}

void Canvas::Fields(FieldVisitor& v) {
    v.Field("referenceResolution", &Canvas::referenceResolution);
    v.Field("sortOrder", &Canvas::sortOrder);
}

void Canvas::OnValidate(LoadContext& ctx) {
    if (!Usable(referenceResolution)) ctx.Error("referenceResolution must be at least [1, 1]");
}

Vector2 Canvas::ReferenceResolution() const {
    return Usable(referenceResolution) ? referenceResolution : Vector2(ReferenceWidth, ReferenceHeight);
}

CanvasMetrics Canvas::Metrics() const {
    return CanvasMetrics::Compute(referenceResolution, Screen::Width(), Screen::Height());
}

CanvasMetrics Canvas::MetricsFor(const Canvas* canvas) {
    if (canvas) return canvas->Metrics();
    return CanvasMetrics::Compute({ReferenceWidth, ReferenceHeight}, Screen::Width(), Screen::Height());
}

Canvas* Canvas::RootCanvasOf(const GameObject& obj) {
    // Asked for every canvas whenever the interface is hit-tested or drawn: Canvas is final, so comparing
    // type information finds it without a casting search through every component of every ancestor.
    Canvas* root = nullptr;
    for (const Transform* t = &obj.transform(); t; t = t->Parent())
        for (const auto& c : t->gameObject().Components())
            if (typeid(*c) == typeid(Canvas) && c->IsAlive()) {
                root = static_cast<Canvas*>(c.get());
                break;
            }
    return root;
}

bool Canvas::IsRootCanvas() const { return RootCanvasOf(gameObject()) == this; }

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
    // Asked several times a frame (hit tests, the draw list, bots). The answer changes only when a canvas is
    // enabled, disabled or destroyed (InterfaceChanged), an object changes parent, the scene changes, or a
    // listed canvas's sort order does; otherwise the last one stands.
    struct Last {
        bool built = false;
        uint64_t changes = 0;
        uint64_t parents = 0;
        const Scene* scene = nullptr;
        std::vector<std::pair<Ref<Canvas>, int>> canvases;   // with the sort order they were sorted by
    };
    static Last last;
    const Scene* scene = Scene::Current();
    const uint64_t changes = InterfaceChanges();
    const uint64_t parents = Scene::ParentChanges();
    std::vector<Canvas*> out;
    out.reserve(last.canvases.size());
    bool same = last.built && last.changes == changes && last.parents == parents && last.scene == scene;
    for (size_t i = 0; same && i < last.canvases.size(); ++i) {
        Canvas* c = last.canvases[i].first.Get();
        if (!c || c->sortOrder != last.canvases[i].second) same = false;
        else out.push_back(c);
    }
    if (same) return out;

    auto& registry = Registry();
    std::erase_if(registry, [](const Ref<Canvas>& r) { return !r; });
    out.clear();
    out.reserve(registry.size());
    for (const Ref<Canvas>& r : registry) {
        Canvas* c = r.Get();
        if (!c->IsActiveAndEnabled()) continue;
        if (scene && &c->gameObject().scene() != scene) continue;
        if (!c->IsRootCanvas()) continue;
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    last.built = true;
    last.changes = changes;
    last.parents = parents;
    last.scene = scene;
    last.canvases.clear();
    for (Canvas* c : out) last.canvases.emplace_back(c, c->sortOrder);
    return out;
}

void Canvas::OnEnable() {
    Registry().emplace_back(this);
    InterfaceChanged();
}

// A canvas that goes while disabled still changes which canvases are roots.
void Canvas::OnDestroy() { InterfaceChanged(); }

void Canvas::OnDisable() {
    InterfaceChanged();
    // The object may already read as dead here (destroy marks it first), so match the stored pointer.
    std::erase_if(Registry(), [this](const Ref<Canvas>& r) { return r.Unchecked() == this || !r; });
}

}  // namespace Engine::UI

ORVANE_REGISTER_COMPONENT(Engine::UI::Canvas)
