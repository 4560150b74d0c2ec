// A bar in the world that shows a fraction by its length, the world's counterpart of a filled interface
// image: put it on a box that is drawn at full length, and it shortens the box towards its left end (-X of
// its own space). The authored scale and position are the full bar.
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Engine {

class FieldVisitor;

class FillBar final : public Component {
public:
    static void Fields(FieldVisitor& v);   // fillAmount

    void Awake() override;

    // In [0, 1]; NaN reads as empty.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);

    float fillAmount = 1.0f;

private:
    void Apply();

    bool _measured = false;
    Vector3 _fullScale{1.0f};
    Vector3 _fullPosition{0.0f};
};

}  // namespace Engine
