// Content reads a collider's designer values as the plain values they hold.
#pragma once
#include <string>

#include "engine/content/Fields.hpp"
#include "engine/physics/ColliderField.hpp"

namespace Engine {

template <class T>
struct FieldCodec<ColliderField<T>> {
    static std::string TypeName() { return FieldCodec<T>::TypeName(); }
    static void Read(ColliderField<T>& field, const nlohmann::json& j, LoadContext& ctx) {
        T value = field.Get();
        FieldCodec<T>::Read(value, j, ctx);
        field = value;
    }
};

}  // namespace Engine
