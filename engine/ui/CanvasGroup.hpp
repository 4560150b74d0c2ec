// Fades, locks or lets taps through a whole branch of an interface at once. Groups nest: alphas multiply
// down the tree, and one group that is not interactable (or does not block raycasts) is enough for its
// whole branch. A disabled group has no effect.
#pragma once
#include "engine/core/Component.hpp"

namespace Engine {
class FieldVisitor;
}  // namespace Engine

namespace Engine::UI {

// What the groups on an object and above it add up to.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // This state combined with one more group further down the tree.
    GroupState With(float groupAlpha, bool groupInteractable, bool groupBlocksRaycasts) const;
};

class CanvasGroup final : public Component {
public:
    static void Fields(FieldVisitor& v);   // alpha, interactable, blocksRaycasts

    // This group's alpha (clamped to [0, 1]) times the alpha of every other enabled group on its object and
    // above it; a disabled group contributes nothing, its own alpha included.
    float EffectiveAlpha() const;
    // Every enabled group on `obj` and its ancestors.
    static GroupState StateOf(const GameObject& obj);
    // The groups on `obj` itself, applied to `parent`.
    static GroupState Apply(const GroupState& parent, const GameObject& obj);

    // Switched on or off: hit tests of this frame see it at once.
    void OnEnable() override;
    void OnDisable() override;

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Alpha clamped to [0, 1]; NaN reads as fully transparent.
float ClampAlpha(float a);

}  // namespace Engine::UI
