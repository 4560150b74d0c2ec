/*
 * Builds the texts for mismatched list lengths and repeated keys; they take plain counts and
 * ready-made key text, so one non-template copy serves every dictionary type.
 */
#include "framework/helpers/SerializedDictionary.hpp"

namespace Orvane::Variable::Detail {

std::string CountMismatchMessage(size_t keyCount, size_t valueCount) {
    return "there are " + std::to_string(keyCount) + " keys and " + std::to_string(valueCount) +
           " values after deserialization. Make sure that both key and value types are serializable.";
}

std::string DuplicateKeyMessage(const std::string& keyText) {
    return "An item with the same key has already been added. Key: " + keyText;
}

}  // namespace Orvane::Variable::Detail
