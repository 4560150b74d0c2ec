// Shape of the little hop a bump obstacle gives a running unit: how high and how quickly up and down.
#pragma once
#include "engine/content/Asset.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace OrvaneGame::InGame::UnitPhysicalSystem {

class UnitBumpEffectSettings final : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v);
    void OnValidate(Engine::LoadContext& ctx);

    float BumpHeightValue() const { return bumpHeightValue; }
    float BumpDuration() const { return bumpDuration; }
    float BumpRecoveryDuration() const { return bumpRecoveryDuration; }

    float bumpHeightValue = 0.5f;
    float bumpDuration = 0.07f;          // seconds up
    float bumpRecoveryDuration = 0.07f;  // seconds back down
};

}  // namespace OrvaneGame::InGame::UnitPhysicalSystem
