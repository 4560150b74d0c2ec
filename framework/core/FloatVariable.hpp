// A shared float with a change event, kept in a data asset so that every reader sees one instance
// (the money total and the level's takings).
#pragma once
#include "engine/content/Asset.hpp"
#include "engine/content/EnumNames.hpp"
#include "engine/core/Events.hpp"

#include <cstdint>
#include <memory>

namespace Engine {
class FieldVisitor;
}

namespace OrvaneCore::EventSystemHandler {

class FloatVariable : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v);

    float Value() const { return value; }
    // Stores, then raises OnValueChanged, so a handler reading Value() sees the new amount.
    void SetValue(float v) {
        value = v;
        FireOnValueChanged();
    }
    void FireOnValueChanged() { OnValueChanged.Raise(); }

    Engine::EventList<> OnValueChanged;
    float value = 0.0f;
};

enum class ReferenceType : int32_t { Constant = 0, Data = 1 };

// Either a constant or a shared variable.
struct FloatReference {
    ReferenceType referenceType = ReferenceType::Constant;
    std::shared_ptr<FloatVariable> data;
    float constant = 0.0f;

    // Throws std::runtime_error("variable data is null") for Data without a variable, and
    // std::out_of_range for an unknown kind.
    float Value() const;
    void SetValue(float v);
};

}  // namespace OrvaneCore::EventSystemHandler

ORVANE_ENUM_NAMES(OrvaneCore::EventSystemHandler::ReferenceType,
                  {OrvaneCore::EventSystemHandler::ReferenceType::Constant, "Constant"},
                  {OrvaneCore::EventSystemHandler::ReferenceType::Data, "Data"})
