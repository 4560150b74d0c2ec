/*
 * Builds and tears down a scene object and keeps its active state in step with its parents. Every
 * object has its Transform from construction on, stored as the first component, and children hang
 * off that transform.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"

namespace Engine {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene) {
    SetName(std::move(name));
    auto t = std::make_unique<Transform>();
    t->_gameObject = this;
    _transform = t.get();
    _components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Marked dead first, so a Ref to this object already reads null while its children and
    // components are being destroyed.
    MarkDead();
    // Children first (they may look at their parent while they go), then our own components.
    _transform->_children.clear();
    _components.clear();
}

void GameObject::SetLayer(int layer) {
    if (layer == _layer) return;
    _layer = layer;
    if (_transform) _transform->NotifyWatchers();
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The back pointer is set before the scene is told, so gameObject() works in whatever the
    // scene then calls.
    c._gameObject = this;
    _components.push_back(std::move(component));
    if (IsAlive()) _scene->OnComponentAdded(*this, c);
    return c;
}

bool GameObject::IsAliveComponent(const Component* c) { return c->IsAlive(); }

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || !IsAlive()) return;
    _activeSelf = active;
    if (_registered)
        _scene->OnActiveChanged(*this);
    else
        RefreshActiveInHierarchy(!_transform->Parent() || _transform->Parent()->gameObject().ActiveInHierarchy());
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    // Under an inactive parent a child with its own flag set still gets false, and so does its
    // whole subtree.
    _activeInHierarchy = parentActive && _activeSelf;
    for (auto& child : _transform->_children) child->RefreshActiveInHierarchy(_activeInHierarchy);
}

}  // namespace Engine
