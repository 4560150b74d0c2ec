#include "engine/ui/DrawList.hpp"

#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace Engine::UI {
namespace {

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The interface parts of one object, found with one look at each component. This walk runs every frame
// and on every tap, so the engine's own (final) widget types are recognised by the identity of their type
// information, which costs nothing; a casting lookup through the class hierarchy is the fallback for
// everything else (graphics and selectables of other modules, or type information that was not merged
// across libraries), so the result never depends on the fast path.
enum class PartKind { None, Rect, Group, Graphic, Selectable };

struct PartOf {
    PartKind kind = PartKind::None;
    Component* component = nullptr;
};

PartOf Classify(Component* c) {
    static const char* const rectName = typeid(RectTransform).name();
    static const char* const groupName = typeid(CanvasGroup).name();
    static const char* const imageName = typeid(Image).name();
    static const char* const textName = typeid(Text).name();
    static const char* const buttonName = typeid(Button).name();
    static const char* const sliderName = typeid(Slider).name();
    const char* name = typeid(*c).name();
    if (name == imageName || name == textName) return {PartKind::Graphic, c};
    if (name == rectName) return {PartKind::Rect, c};
    if (name == buttonName || name == sliderName) return {PartKind::Selectable, c};
    if (name == groupName) return {PartKind::Group, c};
    if (dynamic_cast<Graphic*>(c)) return {PartKind::Graphic, c};
    if (dynamic_cast<Selectable*>(c)) return {PartKind::Selectable, c};
    if (dynamic_cast<RectTransform*>(c)) return {PartKind::Rect, c};
    if (dynamic_cast<CanvasGroup*>(c)) return {PartKind::Group, c};
    return {};
}

struct NodeParts {
    RectTransform* rect = nullptr;
    GroupState group;
    Graphic* firstGraphic = nullptr;
};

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
        NodeParts parts;
        parts.group = parentGroup;
        _graphics.clear();
        _selectables.clear();
        const Component* transform = &obj.transform();
        for (const auto& owned : obj.Components()) {
            Component* c = owned.get();
            if (c == transform || !c->IsAlive()) continue;
            const PartOf part = Classify(c);
            switch (part.kind) {
                case PartKind::Rect:
                    if (!parts.rect) parts.rect = static_cast<RectTransform*>(part.component);
                    break;
                case PartKind::Group: {
                    auto* g = static_cast<CanvasGroup*>(part.component);
                    if (g->Enabled()) parts.group = parts.group.With(g->alpha, g->interactable, g->blocksRaycasts);
                    break;
                }
                case PartKind::Graphic:
                    AddGraphic(static_cast<Graphic*>(part.component), parts);
                    break;
                case PartKind::Selectable:
                    _selectables.push_back(static_cast<Selectable*>(part.component));
                    break;
                case PartKind::None:
                    break;
            }
        }
        const LayoutFrame own = _depth == 0 ? frame : frame.Child(obj, parts.rect);
        const size_t tintMark = _tints.size();
        for (Selectable* s : _selectables) {
            if (!s->IsActiveAndEnabled()) continue;
            // Selectable::TargetGraphic, with the object's own graphic already at hand.
            Graphic* target = s->targetGraphic.IsEmpty() ? parts.firstGraphic : s->targetGraphic.Get();
            if (target) _tints.emplace_back(target, s->TintWithGroups(parts.group.interactable));
        }
        for (Graphic* g : _graphics)
            if (g->IsActiveAndEnabled()) Emit(*g, own, parts.group);

        const Transform& t = obj.transform();
        ++_depth;
        for (size_t i = 0; i < t.ChildCount(); ++i) {
            GameObject& child = t.GetChild(i)->gameObject();
            if (!child.IsAlive() || !child.ActiveInHierarchy()) continue;
            Visit(child, own, parts.group);
        }
        --_depth;
        _tints.resize(tintMark);
    }

private:
    void AddGraphic(Graphic* g, NodeParts& parts) {
        if (!parts.firstGraphic) parts.firstGraphic = g;
        _graphics.push_back(g);
    }

    void Emit(Graphic& g, const LayoutFrame& frame, const GroupState& group) {
        const Rect screen = _metrics.CanvasToScreen(frame.CanvasRect());
        if (!screen.IsFinite()) return;
        DrawItem item;
        item.graphic = &g;
        static const char* const imageName = typeid(Image).name();
        static const char* const textName = typeid(Text).name();
        const char* name = typeid(g).name();
        item.image = name == imageName ? static_cast<Image*>(&g) : name == textName ? nullptr : dynamic_cast<Image*>(&g);
        item.text = name == textName ? static_cast<Text*>(&g) : name == imageName ? nullptr : dynamic_cast<Text*>(&g);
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
    int _depth = 0;
    // Scratch lists of the object being visited; emptied before its children are visited.
    std::vector<Graphic*> _graphics;
    std::vector<Selectable*> _selectables;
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
