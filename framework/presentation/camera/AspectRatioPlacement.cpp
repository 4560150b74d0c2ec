#include "framework/presentation/camera/AspectRatioPlacement.hpp"

#include <string>

#include "engine/services/Log.hpp"
#include "engine/services/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/camera/StateDrivenCamera.hpp"
#include "engine/camera/VirtualCamera.hpp"

namespace OrvaneCore::Managers {

namespace {

// The target the camera really follows: its own, else (only when it has none at all) its rig's. A target
// that was set and has been destroyed counts as none, as the camera itself treats it.
Engine::Transform* EffectiveFollow(const Engine::VirtualCamera& camera) {
    if (!camera.follow.IsEmpty()) return camera.follow.Get();
    const Engine::Transform* parent = camera.transform().Parent();
    if (!parent) return nullptr;
    const auto* rig = parent->gameObject().GetComponent<Engine::StateDrivenCamera>();
    return rig ? rig->follow.Get() : nullptr;
}

}  // namespace

std::optional<float> AspectRatioPlacement::ScreenAspect() {
    const int width = Engine::Screen::Width();
    const int height = Engine::Screen::Height();
    if (width <= 0 || height <= 0) return std::nullopt;
    return static_cast<float>(width) / static_cast<float>(height);
}

bool AspectRatioPlacement::Place(const AspectRatioValuesMap& map, OrvaneCameraState state, Engine::VirtualCamera* camera) {
    const AspectRatioValues* values = map.Find(state);
    if (!values) {
        Engine::Log::Info(std::string("Cannot find ") + Engine::EnumToString(state) + " camera aspect ratio");
        return false;
    }
    if (!camera) return false;
    const std::optional<float> aspect = ScreenAspect();
    const std::optional<AspectRatioData> entry = aspect ? values->NearestTo(*aspect) : std::nullopt;
    if (!entry) {
        Engine::Log::Warning(std::string("No usable aspect ratio for the ") + Engine::EnumToString(state) +
                             " camera; it stays where it is");
        return false;
    }
    // A followed camera works its position out from the target every frame, so a world position would be
    // gone a frame later: there the entry says how far from the target the camera sits.
    if (EffectiveFollow(*camera)) camera->followOffset = entry->position;
    else camera->transform().SetPosition(entry->position);
    return true;
}

}  // namespace OrvaneCore::Managers
