// A label of the interface: a string with optional rich-text colour tags, drawn at a size given in
// reference pixels and aligned inside its rectangle.
#pragma once
#include <string>
#include <vector>

#include "engine/content/EnumNames.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RichText.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace Engine::UI {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text final : public Graphic {
public:
    static void Fields(FieldVisitor& v);   // color, raycastTarget, text, fontSize, alignment, richText
    void OnValidate(LoadContext& ctx);

    // The string cut into coloured runs (one run of `color` when rich text is off). Parsed again only
    // after the text, the colour or the rich-text switch changed.
    const std::vector<TextRun>& Runs() const;
    // What a player reads: the text without its tags.
    std::string PlainText() const;
    // fontSize in screen pixels on the current screen.
    float PixelFontSize() const;

    std::string text;
    int fontSize = 36;     // reference pixels
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool richText = true;

private:
    mutable std::vector<TextRun> _runs;
    mutable std::string _parsedText;
    mutable Color _parsedColor;
    mutable bool _parsedRich = false;
    mutable bool _parsed = false;
};

}  // namespace Engine::UI

ORVANE_ENUM_NAMES(Engine::UI::TextAlignment, {Engine::UI::TextAlignment::UpperLeft, "UpperLeft"},
                  {Engine::UI::TextAlignment::UpperCenter, "UpperCenter"},
                  {Engine::UI::TextAlignment::UpperRight, "UpperRight"},
                  {Engine::UI::TextAlignment::MiddleLeft, "MiddleLeft"},
                  {Engine::UI::TextAlignment::MiddleCenter, "MiddleCenter"},
                  {Engine::UI::TextAlignment::MiddleRight, "MiddleRight"},
                  {Engine::UI::TextAlignment::LowerLeft, "LowerLeft"},
                  {Engine::UI::TextAlignment::LowerCenter, "LowerCenter"},
                  {Engine::UI::TextAlignment::LowerRight, "LowerRight"})
