// A small bag of parameters for a custom publisher event: at most four values of each kind.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace OrvaneCore::Analytics {

class OrvaneParams {
public:
    static constexpr std::size_t MaxPerKind = 4;

    static OrvaneParams New() { return {}; }

    // Each stores the value while its kind holds fewer than four entries; otherwise the value is dropped and
    // an error is logged.
    OrvaneParams& Set(std::string_view key, std::string_view value);
    OrvaneParams& Set(std::string_view key, const char* value) { return Set(key, std::string_view(value)); }
    OrvaneParams& Set(std::string_view key, int value);
    OrvaneParams& Set(std::string_view key, double value);
    OrvaneParams& CustomString(std::string_view data);

    std::map<std::string, std::string, std::less<>> stringVals;
    std::map<std::string, int, std::less<>> intVals;
    std::map<std::string, double, std::less<>> doubleVals;
    std::string customData;
};

}  // namespace OrvaneCore::Analytics
