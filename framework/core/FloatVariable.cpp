/*
 * Reads and writes a FloatReference by its kind: its own constant, or the shared FloatVariable it
 * points to.
 */
#include "framework/core/FloatVariable.hpp"

#include <stdexcept>

#include "engine/content/Registration.hpp"

namespace OrvaneCore::EventSystemHandler {

ORVANE_REGISTER_ASSET(FloatVariable)

void FloatVariable::Fields(Engine::FieldVisitor& v) { v.Field("value", &FloatVariable::value); }

float FloatReference::Value() const {
    switch (referenceType) {
        case ReferenceType::Constant: return constant;
        case ReferenceType::Data:
            if (!data) throw std::runtime_error("variable data is null");
            return data->Value();
    }
    // Reached only when referenceType holds a number outside the enum, such as a cast 2.
    throw std::out_of_range("referenceType");
}

void FloatReference::SetValue(float v) {
    switch (referenceType) {
        case ReferenceType::Constant: constant = v; return;
        case ReferenceType::Data:
            if (!data) throw std::runtime_error("variable data is null");
            // Goes through the variable's setter, so its OnValueChanged is raised; writing a
            // constant notifies nobody.
            data->SetValue(v);
            return;
    }
    throw std::out_of_range("referenceType");
}

}  // namespace OrvaneCore::EventSystemHandler
