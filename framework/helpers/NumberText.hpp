// Numbers as the player reads them: invariant culture ('.' as decimal point), the shortest form that
// reads back to the same float, never an exponent (100000, not 1e+05).
#pragma once
#include <string>

namespace OrvaneCore::Helpers {

std::string ToDisplayText(float value);
std::string ToDisplayText(int value);

// Numbers in log and content-error messages: invariant culture, six significant digits, and non-finite
// values shown as they are ("nan", "inf") so a message never hides what went wrong.
std::string ToMessageText(double value);

}  // namespace OrvaneCore::Helpers
