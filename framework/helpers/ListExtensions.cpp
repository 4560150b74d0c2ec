/*
 * Turns float and double values into the shortest text that reads back as the same value, through
 * std::to_chars, which ignores the locale.
 */
#include "framework/helpers/ListExtensions.hpp"

#include <charconv>

namespace ListExtensionsDetail {

namespace {
template <class F>
std::string Shortest(F value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
}  // namespace

std::string NumberText(double value) { return Shortest(value); }
std::string NumberText(float value) { return Shortest(value); }

}  // namespace ListExtensionsDetail
