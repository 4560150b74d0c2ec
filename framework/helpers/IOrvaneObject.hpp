// What a scene component implements to be found through the object registry: the instance id of its own
// scene object, so that a trigger that touched that object's collider finds the component in one lookup.
#pragma once
#include "engine/core/Object.hpp"

namespace OrvaneCore::Helpers {

class IOrvaneObject {
public:
    virtual ~IOrvaneObject() = default;

    // Set to the own scene object's id when created, at the latest when enabled and before registering.
    virtual Engine::InstanceId InstanceID() const = 0;
    virtual void SetInstanceID(Engine::InstanceId id) = 0;

protected:
    IOrvaneObject() = default;
    IOrvaneObject(const IOrvaneObject&) = default;
    IOrvaneObject& operator=(const IOrvaneObject&) = default;
};

}  // namespace OrvaneCore::Helpers
