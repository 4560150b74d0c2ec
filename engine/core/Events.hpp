// Ordered listener lists. Raising walks an immutable snapshot, so a listener may add or remove listeners,
// or destroy objects, while the event is raised; a listener removed during a raise is not called after its
// removal. The listener list is swapped atomically, so adding and removing is safe from any thread.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Ends a subscription when dropped or on Disconnect(). Release() keeps the subscription for the life of
// the event list (for bindings that last as long as their manager).
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : _disconnect(std::move(disconnect)) {}
    Connection(Connection&& o) noexcept : _disconnect(std::exchange(o._disconnect, nullptr)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            _disconnect = std::exchange(o._disconnect, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto d = std::exchange(_disconnect, nullptr)) d();
    }
    void Release() { _disconnect = nullptr; }
    bool Connected() const { return _disconnect != nullptr; }

private:
    std::function<void()> _disconnect;
};

// Keeps several connections; dropping it ends them all.
class ConnectionList {
public:
    void Add(Connection c) { _items.push_back(std::move(c)); }
    ConnectionList& operator+=(Connection c) {
        Add(std::move(c));
        return *this;
    }
    void DisconnectAll() { _items.clear(); }
    size_t Size() const { return _items.size(); }

private:
    std::vector<Connection> _items;
};

template <class... Args>
class EventList {
    struct Slot {
        std::function<void(Args...)> fn;
        std::atomic<bool> connected{true};
    };
    using SlotList = std::vector<std::shared_ptr<Slot>>;
    struct Shared {
        std::atomic<std::shared_ptr<const SlotList>> slots{std::make_shared<const SlotList>()};

        template <class Mutate>
        void Update(Mutate&& mutate) {
            auto current = slots.load();
            for (;;) {
                auto next = std::make_shared<SlotList>(*current);
                mutate(*next);
                std::shared_ptr<const SlotList> nextConst = std::move(next);
                if (slots.compare_exchange_weak(current, nextConst)) return;
            }
        }
    };

public:
    EventList() : _shared(std::make_shared<Shared>()) {}
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;
    ~EventList() { RemoveAllListeners(); }

    [[nodiscard]] Connection Add(std::function<void(Args...)> fn) {
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(fn);
        _shared->Update([&](SlotList& l) { l.push_back(slot); });
        std::weak_ptr<Shared> weakShared = _shared;
        std::weak_ptr<Slot> weakSlot = slot;
        return Connection([weakShared, weakSlot] {
            auto s = weakSlot.lock();
            if (!s) return;
            s->connected = false;
            if (auto shared = weakShared.lock())
                shared->Update([&](SlotList& l) { std::erase(l, s); });
        });
    }

    void Raise(Args... args) const {
        auto snapshot = _shared->slots.load();
        for (const auto& slot : *snapshot) {
            if (slot->connected.load(std::memory_order_relaxed)) slot->fn(args...);
        }
    }

    void RemoveAllListeners() {
        auto old = _shared->slots.exchange(std::make_shared<const SlotList>());
        for (const auto& slot : *old) slot->connected = false;
    }

    bool HasListeners() const { return !_shared->slots.load()->empty(); }
    size_t ListenerCount() const { return _shared->slots.load()->size(); }

private:
    std::shared_ptr<Shared> _shared;
};

}  // namespace Engine
