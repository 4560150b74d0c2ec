/*
 * Gives access to the current scene's pool parent through one shared cached reference; a miss is
 * not cached, so while none exists each call repeats the lookup.
 */
#include "framework/helpers/PoolParent.hpp"

#include "engine/core/Ref.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Scene.hpp"

namespace OrvaneCore::Essential::ObjectPooling {

namespace {
Engine::Ref<PoolParent> g_instance;
}

PoolParent* PoolParent::Instance() {
    if (PoolParent* cached = g_instance.Get()) return cached;
    Engine::Scene* scene = Engine::Scene::Current();
    g_instance.Reset(scene ? scene->FindFirstObjectOfType<PoolParent>() : nullptr);
    return g_instance.Get();
}

ORVANE_REGISTER_COMPONENT(PoolParent)

}  // namespace OrvaneCore::Essential::ObjectPooling
