/*
 * Works out how much of an image shows and from which side, and checks the settings through the
 * load context. FillFraction and EffectiveFillOrigin turn the raw fields into usable values, and
 * both FilledRect and Radial build on them. An amount out of range or an unsuitable origin set at
 * run time therefore still gives a defined shape, while OnValidate reports the same values as
 * errors.
 */
#include "engine/ui/Image.hpp"

#include "engine/content/Registration.hpp"

namespace Engine::UI {
namespace {

// Default suits all three methods, and a radial fill may start from any side. EffectiveFillOrigin
// relies on the same test, so validation and drawing agree on what fits.
bool Usable(FillMethod method, FillOrigin origin) {
    switch (method) {
        case FillMethod::Horizontal:
            return origin == FillOrigin::Default || origin == FillOrigin::Left || origin == FillOrigin::Right;
        case FillMethod::Vertical:
            return origin == FillOrigin::Default || origin == FillOrigin::Top || origin == FillOrigin::Bottom;
        case FillMethod::Radial:
            return true;
    }
    return false;
}

}  // namespace

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("sprite", &Image::sprite);
    v.Field("fillMethod", &Image::fillMethod);
    v.Field("fillOrigin", &Image::fillOrigin);
    v.Field("fillAmount", &Image::fillAmount);
    v.Field("fillClockwise", &Image::fillClockwise);
}

void Image::OnValidate(LoadContext& ctx) {
    if (!IsKnownSprite(sprite))
        ctx.Error("unknown sprite '" + sprite + "' (rect, rounded, circle or icon:<name>)");
    // Written as a negated range check so that NaN is reported too.
    if (!(fillAmount >= 0.0f && fillAmount <= 1.0f)) ctx.Error("fillAmount must be between 0 and 1");
    if (!Usable(fillMethod, fillOrigin))
        ctx.Error(std::string("fill origin ") + EnumToString(fillOrigin) + " does not suit fill method " +
                  EnumToString(fillMethod));
}

bool Image::IsKnownSprite(std::string_view name) {
    if (name.empty() || name == "rect" || name == "rounded" || name == "circle") return true;
    constexpr std::string_view icon = "icon:";
    return name.size() > icon.size() && name.substr(0, icon.size()) == icon;
}

float Image::FillFraction() const {
    // NaN has to stop here: it would also fail the next comparison, which then returns 1 and shows
    // the full shape.
    if (!(fillAmount > 0.0f)) return 0.0f;
    return fillAmount < 1.0f ? fillAmount : 1.0f;
}

FillOrigin Image::EffectiveFillOrigin() const {
    if (fillOrigin != FillOrigin::Default && Usable(fillMethod, fillOrigin)) return fillOrigin;
    switch (fillMethod) {
        case FillMethod::Horizontal: return FillOrigin::Left;
        case FillMethod::Vertical: return FillOrigin::Bottom;
        case FillMethod::Radial: return FillOrigin::Top;
    }
    return FillOrigin::Left;
}

Rect Image::FilledRect(const Rect& full) const {
    const float f = FillFraction();
    switch (EffectiveFillOrigin()) {
        case FillOrigin::Left:
            if (fillMethod == FillMethod::Horizontal) return {full.x, full.y, full.width * f, full.height};
            break;
        case FillOrigin::Right:
            // The right edge stays put and the left one moves: x 10, width 200 and a fraction of
            // 0.25 give x 160, width 50.
            if (fillMethod == FillMethod::Horizontal)
                return {full.XMax() - full.width * f, full.y, full.width * f, full.height};
            break;
        case FillOrigin::Top:
            if (fillMethod == FillMethod::Vertical) return {full.x, full.y, full.width, full.height * f};
            break;
        case FillOrigin::Bottom:
            if (fillMethod == FillMethod::Vertical)
                return {full.x, full.YMax() - full.height * f, full.width, full.height * f};
            break;
        case FillOrigin::Default:
            break;
    }
    // Radial fills end up here whatever their origin, since their visible part is a sector and not
    // a smaller rectangle.
    return full;
}

RadialFill Image::Radial() const {
    RadialFill r;
    switch (EffectiveFillOrigin()) {
        case FillOrigin::Right: r.startDegrees = 90.0f; break;
        case FillOrigin::Bottom: r.startDegrees = 180.0f; break;
        case FillOrigin::Left: r.startDegrees = 270.0f; break;
        default: r.startDegrees = 0.0f; break;
    }
    // A quarter fill sweeps 90 degrees, or -90 anticlockwise; from the Right origin the latter
    // runs from 90 back to straight up.
    r.sweepDegrees = 360.0f * FillFraction() * (fillClockwise ? 1.0f : -1.0f);
    return r;
}

}  // namespace Engine::UI

ORVANE_REGISTER_COMPONENT(Engine::UI::Image)
