/*
 * Provides the storage behind the registry's templates: three tables, each paired with its own
 * mutex, and a reset that empties them all. The accessors do not lock, so a caller takes the
 * matching mutex before touching a table.
 */
#include "framework/core/Singleton.hpp"

namespace OrvaneCore::Managers {

void Singleton::ThrowNotSupported(const std::string& typeName) {
    throw NotSupportedError(typeName + " cannot be created in Singleton module.");
}

// The tables and their locks are created once, on first use.
std::mutex& Singleton::SyncLockEngineObjects() {
    static std::mutex m;
    return m;
}
std::mutex& Singleton::SyncLockPureFabric() {
    static std::mutex m;
    return m;
}
std::mutex& Singleton::SyncLockImplementations() {
    static std::mutex m;
    return m;
}
std::unordered_map<std::type_index, Singleton::EngineEntry>& Singleton::EngineObjectInstances() {
    static std::unordered_map<std::type_index, EngineEntry> t;
    return t;
}
std::unordered_map<std::type_index, std::shared_ptr<void>>& Singleton::PureFabricInstances() {
    static std::unordered_map<std::type_index, std::shared_ptr<void>> t;
    return t;
}
std::unordered_map<std::type_index, std::shared_ptr<void>>& Singleton::InterfaceInstances() {
    static std::unordered_map<std::type_index, std::shared_ptr<void>> t;
    return t;
}

// Each lock is released before the next is taken, so no two are held together. Plain objects that
// callers still share outlive the reset, and a later Get creates a new instance.
void Singleton::ResetAll() {
    {
        std::lock_guard lock(SyncLockEngineObjects());
        EngineObjectInstances().clear();
    }
    {
        std::lock_guard lock(SyncLockPureFabric());
        PureFabricInstances().clear();
    }
    std::lock_guard lock(SyncLockImplementations());
    InterfaceInstances().clear();
}

}  // namespace OrvaneCore::Managers
