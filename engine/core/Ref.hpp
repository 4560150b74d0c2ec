// A weak handle to an engine object: reads as nullptr once the object is destroyed. Use it for every
// reference that lives longer than one call.
#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/Object.hpp"

namespace Engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) { Reset(obj); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _token(other.TokenPtr()), _ptr(other.Unchecked()) {}

    void Reset(T* obj = nullptr) {
        _ptr = obj;
        _token = obj ? static_cast<const Object*>(obj)->Token() : nullptr;
    }

    T* Get() const { return (_token && _token->alive) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // True once the handle pointed at an object that has since been destroyed.
    bool IsDead() const { return _token && !_token->alive; }
    bool IsEmpty() const { return _token == nullptr; }

    // Rebuilds a handle from a token and a pointer that was cast while the object was alive.
    static Ref FromParts(std::shared_ptr<LiveToken> token, T* ptr) {
        Ref r;
        r._token = std::move(token);
        r._ptr = ptr;
        return r;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    // For conversions between handle types only.
    const std::shared_ptr<LiveToken>& TokenPtr() const { return _token; }
    T* Unchecked() const { return _ptr; }

private:
    std::shared_ptr<LiveToken> _token;
    T* _ptr = nullptr;
};

}  // namespace Engine
