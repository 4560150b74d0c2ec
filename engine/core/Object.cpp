/*
 * Hands out ids atomically from 1 upwards, and marks the shared token dead on destruction.
 */
#include "engine/core/Object.hpp"

#include <atomic>

namespace Engine {
namespace {
std::atomic<InstanceId> g_nextId{1};
}

Object::Object() : _instanceId(g_nextId.fetch_add(1)), _token(std::make_shared<LiveToken>()) {}

Object::~Object() { _token->alive = false; }

}  // namespace Engine
