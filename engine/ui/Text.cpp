/*
 * Cuts a label's string into coloured runs on demand and keeps the result until its inputs change;
 * PlainText reads the same runs.
 */
#include "engine/ui/Text.hpp"

#include "engine/content/Registration.hpp"
#include "engine/ui/Canvas.hpp"

namespace Engine::UI {

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("text", &Text::text);
    v.Field("fontSize", &Text::fontSize);
    v.Field("alignment", &Text::alignment);
    v.Field("richText", &Text::richText);
}

void Text::OnValidate(LoadContext& ctx) {
    if (fontSize < 1) ctx.Error("fontSize must be at least 1");
}

const std::vector<TextRun>& Text::Runs() const {
    // _parsed tells a label never parsed from one whose inputs equal the cache's initial values.
    // The returned reference shows new contents after the next parse.
    if (_parsed && _parsedRich == richText && _parsedColor == color && _parsedText == text) return _runs;
    if (richText) {
        _runs = ParseRichText(text, color);
    } else {
        _runs.clear();
        if (!text.empty()) _runs.push_back({text, color});
    }
    _parsedText = text;
    _parsedColor = color;
    _parsedRich = richText;
    _parsed = true;
    return _runs;
}

std::string Text::PlainText() const {
    std::string out;
    for (const TextRun& r : Runs()) out += r.text;
    return out;
}

float Text::PixelFontSize() const {
    const float scale = Canvas::MetricsFor(Canvas::RootCanvasOf(gameObject())).scaleFactor;
    // Code can set fontSize without OnValidate, so anything below 1 counts as 1.
    return static_cast<float>(fontSize < 1 ? 1 : fontSize) * scale;
}

}  // namespace Engine::UI

ORVANE_REGISTER_COMPONENT(Engine::UI::Text)
