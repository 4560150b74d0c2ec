/*
 * Folds the canvas groups on an object and its ancestors into one state. StateOf collects the
 * parent chain and runs Apply from the root down, and Apply merges live, enabled groups through
 * With. Nothing is cached.
 */
#include "engine/ui/CanvasGroup.hpp"

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Raycast.hpp"

namespace Engine::UI {

float ClampAlpha(float a) {
    // Negated so that NaN, which fails every comparison, lands here too.
    if (!(a > 0.0f)) return 0.0f;
    return a < 1.0f ? a : 1.0f;
}

GroupState GroupState::With(float groupAlpha, bool groupInteractable, bool groupBlocksRaycasts) const {
    // Alpha 0.5 under 0.5 gives 0.25; a group alpha of 3 counts as 1.
    return {alpha * ClampAlpha(groupAlpha), interactable && groupInteractable, blocksRaycasts && groupBlocksRaycasts};
}

void CanvasGroup::Fields(FieldVisitor& v) {
    v.Field("alpha", &CanvasGroup::alpha);
    v.Field("interactable", &CanvasGroup::interactable);
    v.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

GroupState CanvasGroup::Apply(const GroupState& parent, const GameObject& obj) {
    GroupState s = parent;
    for (const auto& c : obj.Components())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->IsAlive() && g->Enabled())
            s = s.With(g->alpha, g->interactable, g->blocksRaycasts);
    return s;
}

GroupState CanvasGroup::StateOf(const GameObject& obj) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = &obj.transform(); t; t = t->Parent()) chain.push_back(&t->gameObject());
    GroupState s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = Apply(s, **it);
    return s;
}

// LayoutWatch records flags of enabled groups only, so it can't notice one being switched on; this
// call tells it.
void CanvasGroup::OnEnable() { InterfaceChanged(); }
void CanvasGroup::OnDisable() { InterfaceChanged(); }

float CanvasGroup::EffectiveAlpha() const { return StateOf(gameObject()).alpha; }

}  // namespace Engine::UI

ORVANE_REGISTER_COMPONENT(Engine::UI::CanvasGroup)
