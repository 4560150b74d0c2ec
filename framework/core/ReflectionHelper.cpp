/*
 * Keeps the table and its lock in function-local statics, so registrations made during static
 * initialisation find them built.
 */
#include "framework/core/ReflectionHelper.hpp"

namespace OrvaneCore::Helpers {

std::mutex& ReflectionHelper::Mutex() {
    static std::mutex m;
    return m;
}

std::unordered_map<std::type_index, std::vector<std::shared_ptr<void>>>& ReflectionHelper::Table() {
    static std::unordered_map<std::type_index, std::vector<std::shared_ptr<void>>> t;
    return t;
}

}  // namespace OrvaneCore::Helpers
