/*
 * Fills the three typed maps and the free text; the Set overloads share one helper for the limit
 * and return the object, so calls can be chained.
 */
#include "framework/analytics/OrvaneParams.hpp"

#include "engine/services/Log.hpp"

namespace OrvaneCore::Analytics {
namespace {
template <class Map, class T>
void Put(Map& map, std::string_view key, T value, const char* kind) {
    // Tested before the key is looked up: with four entries, a new value for a key already held is
    // refused too. Below the limit, a repeated key is overwritten.
    if (map.size() >= OrvaneParams::MaxPerKind) {
        Engine::Log::Error(std::string("You cannot set more than 4 ") + kind + " values for event parameters.");
        return;
    }
    map.insert_or_assign(std::string(key), std::move(value));
}
}  // namespace

OrvaneParams& OrvaneParams::Set(std::string_view key, std::string_view value) {
    Put(stringVals, key, std::string(value), "string");
    return *this;
}

OrvaneParams& OrvaneParams::Set(std::string_view key, int value) {
    Put(intVals, key, value, "int");
    return *this;
}

OrvaneParams& OrvaneParams::Set(std::string_view key, double value) {
    Put(doubleVals, key, value, "double");
    return *this;
}

OrvaneParams& OrvaneParams::CustomString(std::string_view data) {
    customData = std::string(data);
    return *this;
}

}  // namespace OrvaneCore::Analytics
