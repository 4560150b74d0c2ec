// Typed publish/subscribe keyed by the message type. Publishing delivers synchronously to every current
// subscriber; subscriptions are disposable, and Clear() ends all of them. A subscription lasts as long as
// some holder keeps its handle, so that a subscriber that goes away can never be called afterwards; the
// handle therefore cannot be dropped unseen.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Events.hpp"

namespace Engine {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};
using Disposable = std::shared_ptr<IDisposable>;

// Ends a subscription made through an event list.
class ConnectionDisposable final : public IDisposable {
public:
    explicit ConnectionDisposable(Connection c) : _connection(std::move(c)) {}
    void Dispose() override { _connection.Disconnect(); }

private:
    Connection _connection;
};

class MessageBroker {
    struct ChannelBase {
        virtual ~ChannelBase() = default;
        virtual void Clear() = 0;
    };
    template <class T>
    struct Channel final : ChannelBase {
        EventList<const T&> event;
        void Clear() override { event.RemoveAllListeners(); }
    };

public:
    template <class T>
    class Stream {
    public:
        explicit Stream(MessageBroker& broker) : _broker(&broker) {}
        [[nodiscard("the subscription ends when its handle is dropped")]] Disposable Subscribe(
            std::function<void(const T&)> fn) const {
            return std::make_shared<ConnectionDisposable>(_broker->ChannelOf<T>().event.Add(std::move(fn)));
        }

    private:
        MessageBroker* _broker;
    };

    static MessageBroker& Default();

    template <class T>
    void Publish(const T& message) {
        ChannelOf<T>().event.Raise(message);
    }
    template <class T>
    Stream<T> Receive() {
        return Stream<T>(*this);
    }
    void Clear();

private:
    template <class T>
    Channel<T>& ChannelOf() {
        std::lock_guard lock(_mutex);
        auto& slot = _channels[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<Channel<T>>();
        return static_cast<Channel<T>&>(*slot);
    }

    std::mutex _mutex;
    std::unordered_map<std::type_index, std::unique_ptr<ChannelBase>> _channels;
};

}  // namespace Engine
