/*
 * Registers the world text component, lists its loadable fields and checks its size.
 */
#include "engine/render/TextLabel.hpp"

#include <cmath>

#include "engine/content/Registration.hpp"

namespace Engine {

ORVANE_REGISTER_COMPONENT(TextLabel)

void TextLabel::Fields(FieldVisitor& v) {
    v.Field("text", &TextLabel::text);
    v.Field("color", &TextLabel::color);
    v.Field("size", &TextLabel::size);
    v.Field("faceCamera", &TextLabel::faceCamera);
    v.Field("richText", &TextLabel::richText);
}

void TextLabel::OnValidate(LoadContext& ctx) {
    // Infinity is greater than zero, so it takes the isfinite test to reject it.
    if (!(size > 0.0f) || !std::isfinite(size)) ctx.Error("size must be a positive number of world units");
}

}  // namespace Engine
