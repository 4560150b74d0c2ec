// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy itself.
// World values are cached and recomputed lazily when an ancestor moves.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace Engine {

enum class Space { World, Self };

// Something that must hear at once when an object's world placement or its layer changes: the physics
// world leaves colliders that did not change out of its steps and is woken this way instead of re-reading
// every collider. A watcher is linked into one transform at a time; whichever of the two goes first
// unlinks the pair.
class TransformWatcher {
public:
    TransformWatcher() = default;
    TransformWatcher(const TransformWatcher&) = delete;
    TransformWatcher& operator=(const TransformWatcher&) = delete;
    // Called for the watched transform and for every watched transform below one that changed.
    virtual void OnWatchedChange() = 0;
    bool Watching() const { return _watched != nullptr; }

protected:
    ~TransformWatcher();
    void StopWatching();

private:
    friend class Transform;
    Transform* _watched = nullptr;
    TransformWatcher* _next = nullptr;
};

class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    const Vector3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 LossyScale() const;

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;

    const Matrix4& LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Math::Up);

    Transform* Parent() const { return _parent; }
    // Moves this object under `parent` (nullptr = scene root). With worldPositionStays the world placement
    // is kept; otherwise the local values are kept. Refuses to make an object its own ancestor.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(size_t index) const;
    // Finds a descendant by a slash-separated path of names ("Arm/Hand"); the empty path is this object.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    size_t GetSiblingIndex() const;

    // Watchers hear of every change to this transform's world placement (its own, a parent's, a new
    // parent) and to its object's layer, as it happens.
    void AddWatcher(TransformWatcher& w);
    void RemoveWatcher(TransformWatcher& w);
    void NotifyWatchers() const;

private:
    friend class GameObject;
    friend class Scene;
    friend class ContentBuilder;
    void MarkDirty();
    void UpdateWorld() const;
    // The world rotation as UpdateWorld computes it, without building the world matrix.
    Quaternion ComposeWorldRotation() const;

    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    TransformWatcher* _watchers = nullptr;

    mutable bool _dirty = true;
    mutable Matrix4 _world{1.0f};
    mutable Quaternion _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vector3 _worldScale{1.0f};
    // The inverse of `_world`, kept for as long as `_world` stands: a parent that stays put while its
    // children are placed in world space (cameras, pick-ups) inverts its matrix once. Made on first use.
    mutable std::unique_ptr<Matrix4> _worldInverse;
    mutable bool _inverseKnown = false;
};

}  // namespace Engine

// GameObject's hierarchy searches, defined here where Transform is complete.

template <class T>
T* Engine::GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (size_t i = 0; i < _transform->ChildCount(); ++i)
        if (auto* t = _transform->GetChild(i)->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !_activeInHierarchy) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (size_t i = 0; i < _transform->ChildCount(); ++i)
        for (T* t : _transform->GetChild(i)->gameObject().GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* Engine::GameObject::GetComponentInParent() const {
    for (const Transform* t = _transform; t; t = t->Parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}
