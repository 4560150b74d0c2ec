// The scene's components of several kinds, gathered in one pass over the scene. Whether a component is of
// a kind is worked out once per dynamic type and remembered: a dynamic_cast across the game's libraries
// compares type names, and the renderer and the bots, which look every frame, would otherwise pay for one on
// every component for every kind.
#pragma once
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Scene.hpp"

namespace Engine {

template <class... T>
class SceneKinds {
    static_assert(sizeof...(T) <= 32);

public:
    explicit SceneKinds(const Scene& scene) {
        // Every list in scene order (creation order), as FindObjectsOfType gives them.
        for (Component* c : scene.FindObjectsOfType<Component>())
            if (const uint32_t kinds = KindsOf(*c)) Sort<0, T...>(*c, kinds);
    }
    template <class U>
    const std::vector<const U*>& Of() const { return std::get<std::vector<const U*>>(_lists); }

private:
    static uint32_t KindsOf(const Component& c) {
        static std::unordered_map<const std::type_info*, uint32_t> known;   // read on the main thread only
        auto [at, added] = known.try_emplace(&typeid(c), 0u);
        if (added) {
            uint32_t bit = 1;
            ((at->second |= dynamic_cast<const T*>(&c) ? bit : 0u, bit <<= 1), ...);
        }
        return at->second;
    }
    template <size_t I, class U, class... Rest>
    void Sort(const Component& c, uint32_t kinds) {
        if (kinds & (1u << I)) std::get<I>(_lists).push_back(dynamic_cast<const U*>(&c));
        if constexpr (sizeof...(Rest) > 0) Sort<I + 1, Rest...>(c, kinds);
    }

    std::tuple<std::vector<const T*>...> _lists;
};

}  // namespace Engine
