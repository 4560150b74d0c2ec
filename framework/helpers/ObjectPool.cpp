/*
 * The parts of the pool that do not depend on its component type, kept out of the template.
 * InstantiateForPool makes each instance; ComponentName and ThrowMissingComponent serve the
 * failure path when it lacks the wanted component.
 */
#include "framework/helpers/ObjectPool.hpp"

#include <stdexcept>

#include "engine/content/Fields.hpp"
#include "engine/services/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "framework/helpers/PoolParent.hpp"

namespace OrvaneCore::Essential::ObjectPooling::Detail {

Engine::GameObject& InstantiateForPool(const std::string& templateName, Engine::Transform* parent) {
    Engine::Scene* scene = Engine::Scene::Current();
    if (!scene) throw std::logic_error("ObjectPool: there is no current scene to instantiate '" + templateName + "' in");
    // An explicit parent wins; if neither it nor a pool parent exists, the null is passed on to
    // Instantiate.
    if (!parent)
        if (PoolParent* poolParent = PoolParent::Instance()) parent = &poolParent->transform();
    return scene->Instantiate(templateName, parent);
}

void ThrowMissingComponent(Engine::GameObject& instance, const std::string& templateName,
                           const std::string& componentName) {
    // The instance is already in the scene and no pool holds it yet, so it is destroyed before the
    // throw.
    Engine::Scene::Destroy(&instance);
    throw Engine::ContentError({"template '" + templateName + "' has no " + componentName + " on its root object"});
}

std::string ComponentName(const std::type_info& type) {
    // Prefers the registered name, so the error reads in content terms.
    if (const Engine::TypeInfo* info = Engine::TypeRegistry::Instance().Find(std::type_index(type))) return info->name;
    return Engine::DemangledName(type);
}

void WarnDestroyedIdle(const std::string& templateName) {
    Engine::Log::Warning("ObjectPool: an idle instance of '" + templateName + "' was destroyed; it is skipped");
}

}  // namespace OrvaneCore::Essential::ObjectPooling::Detail
