// Type tests the instance registry classifies types with: engine objects (scene components and assets),
// component scripts, and plain objects (every other concrete class).
#pragma once
#include <type_traits>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace TypeExtensions {

template <class T>
inline constexpr bool IsEngineObject = std::is_base_of_v<Engine::Object, T>;

template <class T>
inline constexpr bool IsComponentScript = std::is_base_of_v<Engine::Component, T>;

// A concrete class outside the engine's object hierarchy; interfaces (abstract classes) are not plain.
template <class T>
inline constexpr bool IsPlainObject = std::is_class_v<T> && !std::is_abstract_v<T> && !IsEngineObject<T>;

}  // namespace TypeExtensions
