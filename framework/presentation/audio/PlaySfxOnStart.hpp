// Plays a sound asset once on its object's first frame (the game scene's music).
#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "framework/presentation/audio/SfxData.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneCore::AudioSystem {

class PlaySfxOnStart : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);
    void Start() override;

    std::shared_ptr<SfxData> sfx;
};

}  // namespace OrvaneCore::AudioSystem
