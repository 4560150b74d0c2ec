/*
 * Stores each object's placement relative to its parent and derives world values from it on
 * demand. Setters write local values and mark the subtree dirty, telling linked watchers; the next
 * world read goes through UpdateWorld, which brings the ancestors up to date first. World-space
 * setters convert through the parent and end in the local setters. SetParent leaves the tree
 * change to the Scene, then adjusts the local values and marks the subtree itself.
 */
#include "engine/core/Transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"

namespace Engine {

// Registered so that references can name it; templates never add one (every object has its own).
ORVANE_REGISTER_COMPONENT(Transform)

Transform::~Transform() {
    // Watchers may outlive the transform; with the back pointer cleared, their own StopWatching
    // does not reach into freed memory.
    for (TransformWatcher* w = _watchers; w; w = w->_next) w->_watched = nullptr;
}

TransformWatcher::~TransformWatcher() { StopWatching(); }

void TransformWatcher::StopWatching() {
    if (_watched) _watched->RemoveWatcher(*this);
}

void Transform::AddWatcher(TransformWatcher& w) {
    if (w._watched == this) return;
    // A watcher has a single _next link, so it must leave its old list before it joins this one.
    if (w._watched) w._watched->RemoveWatcher(w);
    w._watched = this;
    w._next = _watchers;
    _watchers = &w;
}

void Transform::RemoveWatcher(TransformWatcher& w) {
    if (w._watched != this) return;
    // `link` is the pointer that leads to the current watcher, the head or a _next, so removing
    // the first needs no special case.
    for (TransformWatcher** link = &_watchers; *link; link = &(*link)->_next) {
        if (*link == &w) {
            *link = w._next;
            break;
        }
    }
    w._watched = nullptr;
    w._next = nullptr;
}

void Transform::NotifyWatchers() const {
    for (TransformWatcher* w = _watchers; w;) {
        TransformWatcher* next = w->_next;   // a watcher may unlink itself
        w->OnWatchedChange();
        w = next;
    }
}

void Transform::MarkDirty() {
    // A dirty transform's descendants are all dirty already, so the walk stops there. Watchers heard of
    // it when it became dirty: a watcher that needs every change reads the transform after each notice,
    // which makes it (and its ancestors) clean again.
    if (_dirty) return;
    // Set before the notice, so that a watcher reading the world position in its callback gets a
    // recomputed one.
    _dirty = true;
    if (_watchers) NotifyWatchers();
    for (auto& c : _children) c->transform().MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!_dirty) return;
    // translate * rotate * scale, written out: the rotation's columns scaled, the position as the last
    // column. The same numbers as the three matrix products, for a fraction of the work.
    Matrix4 local = glm::mat4_cast(_localRotation);
    local[0] *= _localScale.x;
    local[1] *= _localScale.y;
    local[2] *= _localScale.z;
    local[3] = Vector4(_localPosition, 1.0f);
    if (_parent) {
        // The parent is clean once its matrix is read, so its scale and rotation are read as they stand.
        _world = _parent->LocalToWorldMatrix() * local;
        // Multiplied axis by axis, so under a rotated, unevenly scaled parent this only
        // approximates the matrix, which can hold shear.
        _worldScale = _parent->_worldScale * _localScale;
        // Normalized at each level so that rounding errors do not build up down a deep hierarchy.
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
    } else {
        _world = local;
        _worldScale = _localScale;
        _worldRotation = _localRotation;
    }
    _inverseKnown = false;
    _dirty = false;
}

// Brings the ancestors up to date through Rotation(), but leaves this transform dirty and its
// matrix unbuilt.
Quaternion Transform::ComposeWorldRotation() const {
    if (!_dirty) return _worldRotation;
    return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    _dirty = false;  // force the walk so children see the change
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // A quaternion that is not of unit length would put stray scale into the matrix built from it.
    _localRotation = glm::normalize(q);
    _dirty = false;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    _dirty = false;
    MarkDirty();
}
Vector3 Transform::LocalEulerAngles() const { return Math::EulerAngles(_localRotation); }
void Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(Math::Euler(d)); }

const Matrix4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return _world;
}
Matrix4 Transform::WorldToLocalMatrix() const {
    // Must come before the test below: recomputing the matrix clears _inverseKnown.
    const Matrix4& world = LocalToWorldMatrix();
    if (!_inverseKnown) {
        if (!_worldInverse) _worldInverse = std::make_unique<Matrix4>();
        *_worldInverse = glm::inverse(world);
        _inverseKnown = true;
    }
    return *_worldInverse;
}

Vector3 Transform::Position() const {
    const Matrix4& m = LocalToWorldMatrix();
    return Vector3(m[3]);
}

void Transform::SetPosition(const Vector3& p) {
    // Under an unrotated parent at (10, 0, 0) with scale 2, the world point (14, 0, 0) is stored
    // as local (2, 0, 0).
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves parent * local = q for the local rotation.
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

Vector3 Transform::EulerAngles() const { return Math::EulerAngles(Rotation()); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(Math::Euler(d)); }

Vector3 Transform::LossyScale() const {
    UpdateWorld();
    return _worldScale;
}

Vector3 Transform::Forward() const { return Rotation() * Math::Forward; }
Vector3 Transform::Right() const { return Rotation() * Math::Right; }
Vector3 Transform::Up() const { return Rotation() * Math::Up; }

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(LocalToWorldMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(WorldToLocalMatrix() * Vector4(p, 1.0f));
}
// Directions are only rotated: position and scale play no part, so the length is kept.
Vector3 Transform::TransformDirection(const Vector3& d) const { return Rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // A Self delta is turned but not scaled: 3 units forward cover 3 world units whatever the
    // object's scale.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion r = Math::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * r);
    else
        SetRotation(r * ComposeWorldRotation());   // a spin needs no world matrix, only the rotation
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 dir = worldTarget - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(Math::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (!gameObject().IsAlive()) return;
    // Meeting this transform on the way up from the new parent means the move would close a loop.
    for (Transform* p = parent; p; p = p->_parent) {
        if (p == this) {
            Log::Error("SetParent: '" + gameObject().Name() + "' cannot become a child of its own descendant");
            return;
        }
    }
    // Read before the move, while the old parent still determines them.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    if (!gameObject().scene().Reparent(gameObject(), parent)) return;
    if (worldPositionStays) {
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1.0f);
        _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        _localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * worldRot) : worldRot;
        // World scale 3 under a parent scale of 2 gives local 1.5; an axis where the parent's
        // scale is 0 gets 0 instead of a division by zero.
        _localScale = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f);
    }
    // Even with unchanged local values the world placement now depends on another parent, so the
    // walk is forced here too.
    _dirty = false;
    MarkDirty();
    GameObject& obj = gameObject();
    // An unregistered object is refreshed directly from its parent's state, with no parent
    // counting as active.
    if (obj._registered)
        obj.scene().OnActiveChanged(obj);
    else
        obj.RefreshActiveInHierarchy(!parent || parent->gameObject().ActiveInHierarchy());
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

Transform* Transform::GetChild(size_t index) const {
    return index < _children.size() ? &_children[index]->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    // "Arm/Hand" takes Arm and leaves "Hand", then takes Hand and leaves the empty path, which
    // ends the loop. A trailing slash is therefore ignored.
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& c : t->_children) {
            // Destroyed children can still be listed, so they are skipped. The first match among
            // equal names is final: its siblings are not tried if the rest of the path fails.
            if (c->IsAlive() && c->Name() == name) {
                next = &c->transform();
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

size_t Transform::GetSiblingIndex() const {
    // A root gives 0 as well, so 0 alone does not mean a first child.
    if (!_parent) return 0;
    for (size_t i = 0; i < _parent->_children.size(); ++i)
        if (&_parent->_children[i]->transform() == this) return i;
    return 0;
}

}  // namespace Engine
