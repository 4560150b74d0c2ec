// Base of everything the engine creates: a process-unique instance id, a name, and a liveness token that
// weak handles (Ref) watch, so that a destroyed object reads as gone everywhere at once.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

using InstanceId = int64_t;

// Shared between an object and every Ref to it; `alive` drops to false the moment the object is destroyed.
struct LiveToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    InstanceId GetInstanceID() const { return _instanceId; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // False from the moment Destroy is called on the object (or on an object that owns it).
    bool IsAlive() const { return _token->alive; }
    const std::shared_ptr<LiveToken>& Token() const { return _token; }

protected:
    void MarkDead() { _token->alive = false; }

private:
    InstanceId _instanceId;
    std::string _name;
    std::shared_ptr<LiveToken> _token;
};

// True when `obj` points at an object that has not been destroyed.
inline bool IsAlive(const Object* obj) { return obj != nullptr && obj->IsAlive(); }

}  // namespace Engine
