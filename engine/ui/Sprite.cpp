/*
 * Reads a picture from content, given as a bare shape name or as an object with shape and color,
 * and puts it on an Image.
 */
#include "engine/ui/Sprite.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/SpriteField.hpp"

namespace Engine {

namespace {

void ReadShape(UI::Sprite& v, const nlohmann::json& j, LoadContext& ctx) {
    FieldCodec<std::string>::Read(v.shape, j, ctx);
    if (!UI::Image::IsKnownSprite(v.shape))
        ctx.Error("unknown sprite '" + v.shape + "' (rect, rounded, circle or icon:<name>)");
}

}  // namespace

void FieldCodec<UI::Sprite>::Read(UI::Sprite& v, const nlohmann::json& j, LoadContext& ctx) {
    // Starts from the defaults, so a color left out gives white and not what v held before.
    v = UI::Sprite{};
    if (j.is_string()) {
        ReadShape(v, j, ctx);
        return;
    }
    if (!j.is_object()) {
        ctx.Error("expected a sprite (\"icon:<name>\" or {\"shape\", \"color\"}), got " + Detail::Describe(j));
        return;
    }
    // The loop still runs after this error, so problems in other keys are reported in the same
    // load.
    if (!j.contains("shape")) ctx.Error("a sprite needs \"shape\"");
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto scope = ctx.Enter(it.key());
        if (it.key() == "shape") ReadShape(v, *it, ctx);
        else if (it.key() == "color") FieldCodec<Color>::Read(v.color, *it, ctx);
        else ctx.Error("unknown key '" + it.key() + "' of a sprite (shape, color)");
    }
}

}  // namespace Engine

namespace Engine::UI {

void Sprite::ApplyTo(Image& image) const {
    image.sprite = shape;
    image.color = color;
}

}  // namespace Engine::UI
