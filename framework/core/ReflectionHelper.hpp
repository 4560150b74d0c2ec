// The implementations of a base type, as registered by each implementation's own .cpp with
// ORVANE_REGISTER_IMPLEMENTATION(Base, Impl). C++ has no assembly scan; registration order stands in for
// the assembly's type order.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace OrvaneCore::Helpers {

class ReflectionHelper {
public:
    template <class Base>
    using Factory = std::function<std::shared_ptr<Base>()>;

    template <class Base, class Impl>
    static bool RegisterImplementation() {
        static_assert(std::is_base_of_v<Base, Impl> && !std::is_abstract_v<Impl>);
        std::lock_guard lock(Mutex());
        Table()[std::type_index(typeid(Base))].push_back(
            std::make_shared<Factory<Base>>([] { return std::static_pointer_cast<Base>(std::make_shared<Impl>()); }));
        return true;
    }

    template <class Base>
    static std::vector<Factory<Base>> GetImplementationTypesOf() {
        std::lock_guard lock(Mutex());
        std::vector<Factory<Base>> out;
        auto it = Table().find(std::type_index(typeid(Base)));
        if (it != Table().end())
            for (auto& f : it->second) out.push_back(*std::static_pointer_cast<Factory<Base>>(f));
        return out;
    }

private:
    static std::mutex& Mutex();
    static std::unordered_map<std::type_index, std::vector<std::shared_ptr<void>>>& Table();
};

}  // namespace OrvaneCore::Helpers

#define ORVANE_REGISTER_IMPLEMENTATION(Base, Impl) \
    static const bool ORVANE_REG_IMPL_##Impl = ::OrvaneCore::Helpers::ReflectionHelper::RegisterImplementation<Base, Impl>();
