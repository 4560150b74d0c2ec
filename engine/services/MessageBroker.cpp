/*
 * Provides the process-wide broker and the call that removes the listeners of every channel.
 */
#include "engine/services/MessageBroker.hpp"

namespace Engine {

MessageBroker& MessageBroker::Default() {
    static MessageBroker broker;
    return broker;
}

void MessageBroker::Clear() {
    std::lock_guard lock(_mutex);
    for (auto& [type, channel] : _channels) channel->Clear();
}

}  // namespace Engine
