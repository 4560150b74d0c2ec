/*
 * Builds the developer's text overlay in three steps: figures are gathered from the scene and the
 * game's managers, turned into lines of text, and drawn in a dark box at the top left. Gathering
 * copes with managers that do not exist, and only the last step needs a renderer. Labels from
 * GUIManager are drawn beneath the box.
 */
#include "app/render/DebugOverlay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/render/TextCache.hpp"
#include "app/render/UiRenderer.hpp"
#include "engine/content/EnumNames.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/RichText.hpp"
#include "framework/core/FloatVariable.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/NumberText.hpp"
#include "framework/helpers/debug/GUIManager.hpp"
#include "game/flow/ScoreManager.hpp"

namespace Render {

OverlayStats CollectOverlayStats(const Engine::Scene& scene, float frameMs, float workMs) {
    OverlayStats s;
    s.frameMs = frameMs;
    s.workMs = workMs;
    if (auto* handler = OrvaneCore::Managers::GameStateHandler::Instance()) s.state = Engine::EnumToString(handler->CurrentState());
    // Both the manager and its score variable have to exist. OverlayLines prints "-" when hasMoney
    // is false, so missing money does not read as 0.
    if (auto score = OrvaneCore::Managers::Singleton::Get<OrvaneGame::Managers::ScoreManager>())
        if (score->GameScore()) {
            s.hasMoney = true;
            s.money = score->GameScore()->Value();
        }
    s.objects = scene.LiveObjectCount();
    return s;
}

std::vector<std::string> OverlayLines(const OverlayStats& s) {
    char frame[96];
    // NaN, infinite and negative times become 0, and the rate is then shown as 0 instead of
    // dividing by zero. A frame of 20 ms gives 1000 / 20 = 50 fps.
    auto safe = [](float v) { return std::isfinite(v) ? static_cast<double>(std::max(0.0f, v)) : 0.0; };
    const double ms = safe(s.frameMs);
    std::snprintf(frame, sizeof frame, "frame %.1f ms (%.0f fps), work %.1f ms", ms, ms > 0.0 ? 1000.0 / ms : 0.0,
                  safe(s.workMs));
    return {frame, "state " + s.state,
            "money " + (s.hasMoney ? OrvaneCore::Helpers::ToDisplayText(s.money) : std::string("-")),
            "objects " + std::to_string(s.objects)};
}

void DrawOverlay(SDL_Renderer* renderer, TextCache& text, const std::vector<std::string>& lines, int screenHeight) {
    // Text grows with the screen height but not below 12: a height of 1080 gives 22, while 480
    // would give 10 and is raised to 12.
    const int px = std::max(12, screenHeight / 48);
    const float lineH = static_cast<float>(text.LineHeight(px));
    float width = 0.0f;
    // The widest line sets the box width, so the lines are measured before the box is drawn. The
    // added 16 and 10 are margins of 8 at each side and 5 above and below.
    for (const auto& l : lines) width = std::max(width, static_cast<float>(text.Measure(l, px)));
    const SDL_FRect box{6.0f, 6.0f, width + 16.0f, lineH * static_cast<float>(lines.size()) + 10.0f};
    // Without blending the alpha of 160 would have no effect and the box would hide the picture
    // behind it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 160);
    SDL_RenderFillRectF(renderer, &box);
    float y = box.y + 5.0f;
    for (const auto& l : lines) {
        UiRenderer::DrawTextRuns(renderer, text, {{l, Engine::Color{0.6f, 1.0f, 0.6f, 1.0f}}},
                                 {box.x + 8.0f, y, width, lineH}, px, 3 /* MiddleLeft */);
        y += lineH;
    }
    using OrvaneCore::Utility::Tools::GUILabelTool::GUIManager;
    if (GUIManager* gui = GUIManager::Instance()) {
        // Labels are shifted down by the box's bottom edge plus 6, so one at y = 0 starts just
        // below the box; x is used as given.
        const float top = box.y + box.h + 6.0f;
        for (const auto& label : gui->OnGUI()) {
            const int size = std::max(8, label.fontSize);
            UiRenderer::DrawTextRuns(renderer, text, Engine::UI::ParseRichText(label.text, Engine::Color::White()),
                                     {label.x, top + label.y, label.width, label.height}, size, 0 /* UpperLeft */);
        }
    }
}

}  // namespace Render
