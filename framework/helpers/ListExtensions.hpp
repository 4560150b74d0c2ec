// List helpers shared by the framework and the game: random picks, shuffling, positional inserts, printing.
// Random picks draw from Engine::Random, so a seeded run picks the same items.
#pragma once
#include <concepts>
#include <cstddef>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/services/Log.hpp"
#include "engine/services/Random.hpp"

namespace ListExtensionsDetail {

inline int RandomIndex(std::size_t count) { return Engine::Random::Range(0, static_cast<int>(count)); }

template <class T>
concept Streamable = requires(std::ostream& os, const T& v) { os << v; };

std::string NumberText(double value);   // shortest round-trip form, '.' as decimal point
std::string NumberText(float value);

template <class T>
std::string ItemText(const T& item) {
    if constexpr (std::is_same_v<T, bool>) {
        return item ? "True" : "False";
    } else if constexpr (std::is_floating_point_v<T>) {
        return NumberText(item);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return std::to_string(item);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(item));
    } else {
        static_assert(Streamable<T>, "OvPrintList needs an element type that can be written to a stream");
        std::ostringstream os;
        os << item;
        return os.str();
    }
}

}  // namespace ListExtensionsDetail

// The element at a random index, or nothing for an empty list (the caller skips its step).
template <class T>
std::optional<T> OvRandomItem(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list[static_cast<std::size_t>(ListExtensionsDetail::RandomIndex(list.size()))];
}

// Picks as OvRandomItem, removes the first element equal to the pick and returns the pick;
// nothing (and no change) for an empty list.
template <class T>
std::optional<T> OvRandomItemRemove(std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    auto at = list.begin() + ListExtensionsDetail::RandomIndex(list.size());
    if constexpr (std::equality_comparable<T>) {
        for (auto it = list.begin(); it != at; ++it)
            if (*it == *at) {
                at = it;
                break;
            }
    }
    T item = std::move(*at);
    list.erase(at);
    return item;
}

// Forward Fisher-Yates: each position i swaps with a random one at or after it.
template <class T>
void OvShuffle(std::vector<T>& list) {
    const std::size_t count = list.size();
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const std::size_t j = i + static_cast<std::size_t>(ListExtensionsDetail::RandomIndex(count - i));
        using std::swap;
        swap(list[i], list[j]);
    }
}

template <class T>
void OvAddToFront(std::vector<T>& list, T item) {
    list.insert(list.begin(), std::move(item));
}

// Inserts newItem in front of the first element equal to item. When item is absent newItem goes to the front
// (so it is never lost) and the result is false.
template <class T>
bool OvAddBeforeOf(std::vector<T>& list, const T& item, T newItem) {
    std::size_t index = 0;
    while (index < list.size() && !(list[index] == item)) ++index;
    const bool found = index < list.size();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(found ? index : 0), std::move(newItem));
    return found;
}

// Inserts newItem behind the first element equal to item; at the front when item is absent (result false).
template <class T>
bool OvAddAfterOf(std::vector<T>& list, const T& item, T newItem) {
    std::size_t index = 0;
    while (index < list.size() && !(list[index] == item)) ++index;
    const bool found = index < list.size();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(found ? index + 1 : 0), std::move(newItem));
    return found;
}

// Writes log + "[a, b, c]" to the info log and returns that text.
template <class T>
std::string OvPrintList(const std::vector<T>& list, std::string_view log) {
    std::string text(log);
    text += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += ", ";
        if constexpr (std::is_same_v<T, bool>) {
            text += ListExtensionsDetail::ItemText<bool>(list[i]);
        } else {
            text += ListExtensionsDetail::ItemText(list[i]);
        }
    }
    text += ']';
    Engine::Log::Info(text);
    return text;
}

template <class T>
T OvFirstOrDefault(const std::vector<T>& list) {
    return list.empty() ? T{} : list.front();
}

template <class T>
T OvLastOrDefault(const std::vector<T>& list) {
    return list.empty() ? T{} : list.back();
}

template <class T>
bool OvHasAny(const std::vector<T>& list) {
    return !list.empty();
}
