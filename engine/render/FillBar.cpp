#include "engine/render/FillBar.hpp"

#include <cmath>

#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"

namespace Engine {

ORVANE_REGISTER_COMPONENT(FillBar)

void FillBar::Fields(FieldVisitor& v) { v.Field("fillAmount", &FillBar::fillAmount); }

void FillBar::Awake() {
    _fullScale = transform().LocalScale();
    _fullPosition = transform().LocalPosition();
    _measured = true;
    SetFillAmount(fillAmount);
}

void FillBar::SetFillAmount(float amount) {
    fillAmount = std::isnan(amount) ? 0.0f : Math::Clamp01(amount);
    if (_measured) Apply();
}

void FillBar::Apply() {
    Transform& t = transform();
    t.SetLocalScale(Vector3(_fullScale.x * fillAmount, _fullScale.y, _fullScale.z));
    // The left end stays put: the centre moves left by half of what the bar lost.
    const Vector3 shift(-0.5f * _fullScale.x * (1.0f - fillAmount), 0.0f, 0.0f);
    t.SetLocalPosition(_fullPosition + t.LocalRotation() * shift);
}

}  // namespace Engine
