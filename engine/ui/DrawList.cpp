#include "engine/ui/DrawList.hpp"

#include <utility>

#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"

namespace Engine::UI {
namespace {

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// One depth-first walk over a canvas tree, carrying the layout frame, the canvas-group state and the
// tints of the selectables above, so every object is visited once.
class Walker {
public:
    Walker(std::vector<DrawItem>& out, Canvas& canvas) : _out(out) {
        _metrics = canvas.Metrics();
        _canvas = &canvas;
    }

    const CanvasMetrics& Metrics() const { return _metrics; }

    void Visit(GameObject& obj, const LayoutFrame& frame, const GroupState& parentGroup) {
        const GroupState group = CanvasGroup::Apply(parentGroup, obj);
        const size_t tintMark = _tints.size();
        for (const auto& c : obj.Components()) {
            if (auto* s = dynamic_cast<const Selectable*>(c.get()); s && s->IsActiveAndEnabled())
                if (const Graphic* target = s->TargetGraphic()) _tints.emplace_back(target, s->CurrentTint());
        }
        for (const auto& c : obj.Components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->IsActiveAndEnabled()) continue;
            Emit(*g, frame, group);
        }
        const Transform& t = obj.transform();
        for (size_t i = 0; i < t.ChildCount(); ++i) {
            GameObject& child = t.GetChild(i)->gameObject();
            if (!child.IsAlive() || !child.ActiveInHierarchy()) continue;
            Visit(child, frame.Child(child), group);
        }
        _tints.resize(tintMark);
    }

private:
    void Emit(Graphic& g, const LayoutFrame& frame, const GroupState& group) {
        const Rect screen = _metrics.CanvasToScreen(frame.CanvasRect());
        if (!screen.IsFinite()) return;
        DrawItem item;
        item.graphic = &g;
        item.image = dynamic_cast<Image*>(&g);
        item.text = dynamic_cast<Text*>(&g);
        item.canvas = _canvas;
        item.screenRect = screen;
        item.canvasScreenRect = _metrics.screenRect;
        item.scaleFactor = _metrics.scaleFactor;
        item.color = g.color;
        for (auto it = _tints.rbegin(); it != _tints.rend(); ++it)
            if (it->first == &g) {
                item.color = Multiply(item.color, it->second);
                break;
            }
        item.color.a = ClampAlpha(item.color.a) * group.alpha;
        item.group = group;
        _out.push_back(item);
    }

    std::vector<DrawItem>& _out;
    Canvas* _canvas = nullptr;
    CanvasMetrics _metrics;
    std::vector<std::pair<const Graphic*, Color>> _tints;
};

}  // namespace

void BuildDrawList(std::vector<DrawItem>& out) {
    out.clear();
    for (Canvas* canvas : Canvas::ActiveRootCanvases()) {
        GameObject& root = canvas->gameObject();
        Walker walker(out, *canvas);
        // Groups above the canvas still count: a faded parent fades the canvas under it.
        const Transform* parent = root.transform().Parent();
        GroupState above = parent ? CanvasGroup::StateOf(parent->gameObject()) : GroupState{};
        walker.Visit(root, LayoutFrame::Root(walker.Metrics().size), above);
    }
}

std::vector<DrawItem> BuildDrawList() {
    std::vector<DrawItem> out;
    BuildDrawList(out);
    return out;
}

}  // namespace Engine::UI
