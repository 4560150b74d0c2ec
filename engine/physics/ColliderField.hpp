// A collider's designer value (trigger flag, centre, size, radius, …) that tells its physics world when it
// is assigned, so the world never has to re-read colliders that did not change. Reads like the value
// itself; assign a whole new value to change it (members are read through ->).
#pragma once
namespace Engine {

class Collider;
// Defined with the collider: its world re-reads it at the next step.
void NotifyColliderChanged(Collider& c);

template <class T>
class ColliderField {
public:
    ColliderField(Collider* owner, const T& value) : _owner(owner), _value(value) {}
    ColliderField(const ColliderField&) = delete;
    ColliderField& operator=(const ColliderField& other) { return *this = other._value; }
    ColliderField& operator=(const T& value) {
        _value = value;
        NotifyColliderChanged(*_owner);
        return *this;
    }

    operator const T&() const { return _value; }
    const T& Get() const { return _value; }
    const T* operator->() const { return &_value; }

    friend bool operator==(const ColliderField& a, const T& b) { return a._value == b; }

private:
    Collider* _owner;
    T _value;
};

}  // namespace Engine
