// The steering's dead zone and sensitivity: designer defaults that remote configuration may override.
#pragma once
#include "engine/content/Asset.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace OrvaneCore::InputSystemHandler {

class HorizontalSwerveSettings : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v);   // minDistanceToMove, minSwerveDelta
    // Both must be finite and not negative.
    void OnValidate(Engine::LoadContext& ctx);

    // World units per pixel of finger travel on a 1080-pixel-wide screen: the remote float
    // "IS_min_distance_to_move", else minDistanceToMove.
    float MinDistanceToMove() const;
    // The dead zone in pixels: the remote float "IS_min_swerve_delta", else minSwerveDelta.
    float MinSwerveDelta() const;

    float minDistanceToMove = 0.01f;
    float minSwerveDelta = 5.0f;

private:
    // A remote value that is not a finite number of 0 or more would freeze or fling the steering: the
    // authored value is used instead, and the bad value is logged once.
    float Sane(const char* key, float remote, float authored) const;
    mutable bool _reportedBadRemote = false;
};

}  // namespace OrvaneCore::InputSystemHandler
