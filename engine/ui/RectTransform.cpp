/*
 * Turns anchors, pivot, position and size into rectangles by working down from the root canvas.
 * FrameOf collects the object and its ancestors, starts with a frame the size of the canvas and
 * applies Child once per object. Each step lays the child out in its parent's unscaled rectangle
 * and folds the child's scale into the mapping onto the canvas. ScreenRectOf then converts the
 * result with the canvas metrics. No layout is stored between calls, so a changed field or scale
 * shows in the next query.
 */
#include "engine/ui/RectTransform.hpp"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Raycast.hpp"

namespace Engine::UI {
namespace {

bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }


}  // namespace

Rect LayoutFrame::ToCanvas(const Rect& r) const {
    // With a negative scale the two corners swap, so they are sorted again: 0 to 100 at scale -1
    // and offset 100 maps to 100 and 0, and comes out as 0 to 100.
    Vector2 a = r.Min() * scale + offset;
    Vector2 b = r.Max() * scale + offset;
    return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
}

LayoutFrame LayoutFrame::Child(const GameObject& obj) const { return Child(obj, obj.GetComponent<RectTransform>()); }

LayoutFrame LayoutFrame::Child(const GameObject& obj, const RectTransform* rt) const {
    LayoutFrame f;
    Vector2 pivotPoint;
    if (rt) {
        f.rect = rt->LocalRect(rect);
        pivotPoint = f.rect.Min() + f.rect.Size() * rt->pivot;
    } else {
        f.rect = rect;
        pivotPoint = rect.Center();
    }
    const Vector3& s3 = obj.transform().LocalScale();
    const Vector2 s{s3.x, s3.y};
    // Scaling about the pivot, then the parent's own mapping onto the canvas.
    f.scale = scale * s;
    // Keeps the pivot in place while the rest scales around it. With a pivot at 50, a child scale
    // of 2 and an unscaled parent, the offset is 50 * (1 - 2) = -50, and the pivot still maps to
    // 50 * 2 - 50 = 50.
    f.offset = scale * pivotPoint * (Vector2(1.0f) - s) + offset;
    return f;
}

LayoutFrame LayoutFrame::Root(const Vector2& canvasSize) {
    LayoutFrame f;
    f.rect = {0.0f, 0.0f, canvasSize.x, canvasSize.y};
    return f;
}

void RectTransform::Fields(FieldVisitor& v) {
    v.Field("anchorMin", &RectTransform::anchorMin);
    v.Field("anchorMax", &RectTransform::anchorMax);
    v.Field("pivot", &RectTransform::pivot);
    v.Field("anchoredPosition", &RectTransform::anchoredPosition);
    v.Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::OnValidate(LoadContext& ctx) {
    if (!Finite(anchorMin) || !Finite(anchorMax) || !Finite(pivot) || !Finite(anchoredPosition) || !Finite(sizeDelta))
        ctx.Error("layout values must be finite numbers");
    // Equal anchors are allowed: they form a point, and sizeDelta is then the whole size.
    if (anchorMin.x > anchorMax.x || anchorMin.y > anchorMax.y)
        ctx.Error("anchorMin must not be beyond anchorMax");
}

// Example on one axis: in a parent 400 wide, anchors 0 and 1 with sizeDelta -40, pivot 0.5 and
// position 0 give a size of 360 and a pivot at 200, so the rectangle starts at 20.
Rect RectTransform::LocalRect(const Rect& parent) const {
    const Vector2 lo = parent.Min() + parent.Size() * anchorMin;
    const Vector2 hi = parent.Min() + parent.Size() * anchorMax;
    const Vector2 size = (hi - lo) + sizeDelta;
    const Vector2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;
    const Vector2 mn = pivotPoint - size * pivot;
    return {mn.x, mn.y, size.x, size.y};
}

LayoutFrame RectTransform::FrameOf(const GameObject& obj) {
    Canvas* root = Canvas::RootCanvasOf(obj);
    // The chain from just below the root canvas (or the scene root) down to the object.
    std::vector<const GameObject*> chain;
    // The canvas object itself stays out of the chain because the root frame already stands for
    // it; asking for the canvas object gives the whole canvas.
    const GameObject* top = root ? &root->gameObject() : nullptr;
    for (const Transform* t = &obj.transform(); t && &t->gameObject() != top; t = t->Parent())
        chain.push_back(&t->gameObject());
    LayoutFrame frame = LayoutFrame::Root(Canvas::MetricsFor(root).size);
    // Outermost first, because a child's frame can only be computed from its parent's finished
    // one.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) frame = frame.Child(**it);
    return frame;
}

Rect RectTransform::ScreenRectOf(const GameObject& obj) {
    return Canvas::MetricsFor(Canvas::RootCanvasOf(obj)).CanvasToScreen(FrameOf(obj).CanvasRect());
}

Rect RectTransform::CanvasRect() const { return FrameOf(gameObject()).CanvasRect(); }
Rect RectTransform::ScreenRect() const { return ScreenRectOf(gameObject()); }
Canvas* RectTransform::RootCanvas() const { return Canvas::RootCanvasOf(gameObject()); }

void RectTransform::OnEnable() { InterfaceChanged(); }
void RectTransform::OnDisable() { InterfaceChanged(); }

void RectTransform::Stretch() {
    anchorMin = Vector2(0.0f);
    anchorMax = Vector2(1.0f);
    anchoredPosition = Vector2(0.0f);
    sizeDelta = Vector2(0.0f);
}

}  // namespace Engine::UI

ORVANE_REGISTER_COMPONENT(Engine::UI::RectTransform)
