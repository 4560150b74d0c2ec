#include "engine/ui/DrawList.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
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
// and on every tap, so what a component is to the interface is worked out once per dynamic type (a casting
// lookup through the class hierarchy) and then read from a small table keyed by the type's information.
enum class PartKind : uint8_t { None, Rect, Group, Graphic, Selectable };

PartKind KindOfType(Component* c) {
    if (dynamic_cast<Graphic*>(c)) return PartKind::Graphic;
    if (dynamic_cast<Selectable*>(c)) return PartKind::Selectable;
    if (dynamic_cast<RectTransform*>(c)) return PartKind::Rect;
    if (dynamic_cast<CanvasGroup*>(c)) return PartKind::Group;
    return PartKind::None;
}

PartKind Classify(Component* c) {
    struct Entry {
        const std::type_info* type = nullptr;
        PartKind kind = PartKind::None;
    };
    // Direct-mapped: a level's interface holds a few dozen types; a clash only costs a second lookup.
    thread_local std::array<Entry, 128> known;
    const std::type_info& type = typeid(*c);
    Entry& e = known[(reinterpret_cast<uintptr_t>(&type) >> 4) % known.size()];
    if (e.type != &type) e = {&type, KindOfType(c)};
    return e.kind;
}

struct NodeParts {
    RectTransform* rect = nullptr;
    GroupState group;
    Graphic* firstGraphic = nullptr;
};

}  // namespace

// One depth-first walk over a canvas tree, carrying the layout frame, the canvas-group state and the
// tints of the selectables above, so every object is visited once.
class DrawListWalker {
public:
    DrawListWalker(std::vector<DrawItem>& out, Canvas& canvas, LayoutWatch* watch) : _out(out), _watch(watch) {
        _metrics = canvas.Metrics();
        _canvas = &canvas;
    }

    const CanvasMetrics& Metrics() const { return _metrics; }

    // `index`: the object's place among its parent's children (LayoutWatch::kRoot for the canvas). True when
    // a tap can hit a graphic on the object or below it.
    bool Visit(GameObject& obj, size_t index, const LayoutFrame& frame, const GroupState& parentGroup) {
        NodeParts parts;
        parts.group = parentGroup;
        _graphics.clear();
        _selectables.clear();
        const Component* transform = &obj.transform();
        for (const auto& owned : obj.Components()) {
            Component* c = owned.get();
            if (c == transform || !c->IsAlive()) continue;
            switch (Classify(c)) {
                case PartKind::Rect:
                    if (!parts.rect) parts.rect = static_cast<RectTransform*>(c);
                    break;
                case PartKind::Group: {
                    auto* g = static_cast<CanvasGroup*>(c);
                    if (g->Enabled()) {
                        parts.group = parts.group.With(g->alpha, g->interactable, g->blocksRaycasts);
                        if (_watch) _watch->_flags.push_back({&g->blocksRaycasts, g->blocksRaycasts});
                    }
                    break;
                }
                case PartKind::Graphic:
                    AddGraphic(static_cast<Graphic*>(c), parts);
                    break;
                case PartKind::Selectable:
                    _selectables.push_back(static_cast<Selectable*>(c));
                    break;
                case PartKind::None:
                    break;
            }
        }
        const LayoutFrame own = _depth == 0 ? frame : frame.Child(obj, parts.rect);
        const size_t nodeAt = _watch ? _watch->_nodes.size() : 0;
        if (_watch) {
            const Transform& t = obj.transform();
            LayoutWatch::Node node{Ref<const Transform>(&t), t.Parent(), index, t.ChildCount(), t.LocalScale(), parts.rect, {}};
            if (parts.rect) {
                // A disabled layout would not say when it goes: such a list serves its own frame only.
                if (!parts.rect->Enabled()) _watch->_usable = false;
                node.layout = {parts.rect->anchorMin, parts.rect->anchorMax, parts.rect->pivot,
                               parts.rect->anchoredPosition, parts.rect->sizeDelta};
            }
            _watch->_nodes.push_back(std::move(node));
        }
        const size_t tintMark = _tints.size();
        for (Selectable* s : _selectables) {
            if (!s->IsActiveAndEnabled()) continue;
            // Selectable::TargetGraphic, with the object's own graphic already at hand.
            Graphic* target = s->targetGraphic.IsEmpty() ? parts.firstGraphic : s->targetGraphic.Get();
            if (target) _tints.emplace_back(target, s->TintWithGroups(parts.group.interactable));
        }
        bool hittable = false;
        for (Graphic* g : _graphics) {
            if (!g->IsActiveAndEnabled()) continue;
            if (_watch) {
                if (!g->raycastTarget) _watch->_flags.push_back({&g->raycastTarget, false});
                hittable = hittable || (g->raycastTarget && parts.group.blocksRaycasts);
            }
            Emit(*g, own, parts.group);
        }

        const Transform& t = obj.transform();
        ++_depth;
        for (size_t i = 0; i < t.ChildCount(); ++i) {
            GameObject& child = t.GetChild(i)->gameObject();
            if (!child.IsAlive() || !child.ActiveInHierarchy()) continue;
            hittable = Visit(child, i, own, parts.group) || hittable;
        }
        --_depth;
        _tints.resize(tintMark);
        if (_watch) _watch->_nodes[nodeAt].hittable = hittable;
        return hittable;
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
    LayoutWatch* _watch;
    Canvas* _canvas = nullptr;
    CanvasMetrics _metrics;
    int _depth = 0;
    // Scratch lists of the object being visited; emptied before its children are visited.
    std::vector<Graphic*> _graphics;
    std::vector<Selectable*> _selectables;
    std::vector<std::pair<const Graphic*, Color>> _tints;
};

bool LayoutWatch::Unchanged() const {
    if (!_usable) return false;
    // Nothing a tap can hit lies below these, so only a widget moved in under one (which changes parents)
    // matters, and a shown widget created there says so itself; one gone leaves its parent with fewer
    // children.
    if (const uint64_t parents = Scene::ParentChanges(); parents != _parents) {
        for (const Node& n : _others) {
            const Transform* t = n.transform.Get();
            if (t && (t->Parent() != n.parent || t->ChildCount() != n.children)) return false;
        }
        _parents = parents;
    }
    for (const Node& n : _nodes) {
        // Gone, moved, or its children added, removed or reordered: the tree is not the one walked.
        const Transform* t = n.transform.Get();
        if (!t || !t->gameObject().ActiveInHierarchy() || t->Parent() != n.parent || t->ChildCount() != n.children) return false;
        if (n.index != kRoot && n.parent->GetChild(n.index) != t) return false;
        const Vector3& scale = t->LocalScale();
        if (!(scale.x == n.scale.x && scale.y == n.scale.y)) return false;
        if (const RectTransform* r = n.rect;
            r && !(r->anchorMin == n.layout[0] && r->anchorMax == n.layout[1] && r->pivot == n.layout[2] &&
                   r->anchoredPosition == n.layout[3] && r->sizeDelta == n.layout[4]))
            return false;
    }
    for (const Flag& f : _flags)
        if (*f.field != f.value) return false;
    return true;
}

void LayoutWatch::Clear() {
    _nodes.clear();
    _others.clear();
    _flags.clear();
    _usable = true;
}

void BuildDrawList(std::vector<DrawItem>& out, LayoutWatch* watch) {
    out.clear();
    if (watch) watch->Clear();
    for (Canvas* canvas : Canvas::ActiveRootCanvases()) {
        GameObject& root = canvas->gameObject();
        DrawListWalker walker(out, *canvas, watch);
        // Groups above the canvas still count: a faded parent fades the canvas under it.
        const Transform* parent = root.transform().Parent();
        GroupState above = parent ? CanvasGroup::StateOf(parent->gameObject()) : GroupState{};
        if (watch)
            for (const Transform* t = parent; t; t = t->Parent())
                for (const auto& c : t->gameObject().Components())
                    if (Classify(c.get()) == PartKind::Group && c->IsAlive())
                        if (const auto* g = static_cast<const CanvasGroup*>(c.get()); g->Enabled())
                            watch->_flags.push_back({&g->blocksRaycasts, g->blocksRaycasts});
        walker.Visit(root, LayoutWatch::kRoot, LayoutFrame::Root(walker.Metrics().size), above);
    }
    if (watch) {
        // The walk marks each object once its children are done; those that lead to no hittable graphic
        // move to the list whose tree alone is compared.
        watch->_parents = Scene::ParentChanges();
        const auto others = std::stable_partition(watch->_nodes.begin(), watch->_nodes.end(),
                                                  [](const auto& n) { return n.hittable; });
        watch->_others.assign(std::make_move_iterator(others), std::make_move_iterator(watch->_nodes.end()));
        watch->_nodes.erase(others, watch->_nodes.end());
    }
}

void BuildDrawList(std::vector<DrawItem>& out) { BuildDrawList(out, nullptr); }

std::vector<DrawItem> BuildDrawList() {
    std::vector<DrawItem> out;
    BuildDrawList(out);
    return out;
}

}  // namespace Engine::UI
