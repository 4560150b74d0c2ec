// Base of every game-wide manager. The bootstrap creates managers and calls their hooks in a fixed order;
// each concrete manager registers itself in Construct with MakeSingleton<OwnType>().
#pragma once
#include "engine/core/Component.hpp"
#include "framework/core/Singleton.hpp"

namespace OrvaneCore::Managers {

class ManagerBase : public Engine::Component {
public:
    virtual void Construct() {}
    virtual void StartInitialization() {}
    virtual void ManagerStart() {}
    virtual void EndInitialization() {}

protected:
    // Replaces whatever the registry holds for T with the first active T the scene has (this manager when
    // it is the only one).
    template <class T>
    void MakeSingleton() {
        Singleton::Remove<T>();
        Singleton::Get<T>();
    }
};

}  // namespace OrvaneCore::Managers
