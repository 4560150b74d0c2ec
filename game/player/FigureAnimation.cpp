/*
 * Works out a velocity from two successive world positions and picks one animator state from it.
 * The order of the tests is the priority: knocked back, then hopping, then running, then standing.
 * Hops outlive their cause through a countdown, and the run clip is driven by a phase in [0, 1)
 * kept between frames.
 */
#include "game/player/FigureAnimation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace OrvaneGame::Player {

ORVANE_REGISTER_COMPONENT(FigureAnimation)

namespace {
constexpr const char* kRun = "Run";
constexpr const char* kStand = "Stand";
constexpr const char* kStagger = "Stagger";
constexpr const char* kHop = "Hop";
constexpr const char* kCycle = "RunCycle";
}  // namespace

void FigureAnimation::Fields(Engine::FieldVisitor& v) {
    v.Field("animator", &FigureAnimation::animator);
    v.Field("strideLength", &FigureAnimation::strideLength);
    v.Field("hopSeconds", &FigureAnimation::hopSeconds);
}

void FigureAnimation::OnValidate(Engine::LoadContext& ctx) {
    // Written as a negated comparison so that NaN is refused too; Update divides by this value.
    if (!(strideLength > 0.0f) || !std::isfinite(strideLength)) ctx.Error("strideLength must be above 0");
    if (!(hopSeconds >= 0.0f) || !std::isfinite(hopSeconds)) ctx.Error("hopSeconds must not be negative");
    auto s = ctx.Enter("animator");
    if (Engine::Animator* anim = animator.Get()) anim->RequireNames(ctx, {kRun, kStand, kStagger, kHop}, {kCycle});
    else ctx.Error("no animator is set: the figure would not move its legs");
}

void FigureAnimation::Update() {
    Engine::Animator* anim = animator.Get();
    const float dt = Engine::Time::DeltaTime();
    const Engine::Vector3 position = transform().Position();
    // Without an earlier position or a positive time step there is no velocity to compute. Storing
    // the position anyway keeps movement made in such a frame from showing up as a burst of speed
    // in the next one.
    if (!anim || !_measured || !(dt > 0.0f)) {
        _measured = anim != nullptr;
        _lastPosition = position;
        return;
    }
    const Engine::Vector3 velocity = (position - _lastPosition) / dt;
    _lastPosition = position;
    if (_cycleParameter < 0) _cycleParameter = anim->ParameterIndex(kCycle);
    _hopLeft = std::max(0.0f, _hopLeft - dt);

    if (velocity.z < kKnockedBackSpeed) {
        anim->CrossFade(kStagger, 0.06f);
        // A knock-back ends the hop for good; otherwise the tucked pose would return once the
        // stagger is over.
        _hopLeft = 0.0f;
        return;
    }
    // Rearmed in each frame that rises fast enough, so the pose lasts hopSeconds from the last
    // such frame.
    if (velocity.y > kHopRiseSpeed) _hopLeft = hopSeconds;
    if (_hopLeft > 0.0f) {
        anim->CrossFade(kHop, 0.05f);
        return;
    }
    // An infinite speed would turn the kept phase into NaN, and it would never recover.
    if (velocity.z > kMovingSpeed && std::isfinite(velocity.z)) {
        // The legs cover the ground they pass over: one cycle per stride, however fast it runs.
        _cycle = std::fmod(_cycle + velocity.z * dt / strideLength, 1.0f);
        // At 6 units/s, a step of 0.02 s and a stride of 2.4, the phase moves by 0.12 / 2.4 =
        // 0.05, so a cycle takes 20 frames.
        anim->SetFloat(_cycleParameter, _cycle);
        anim->CrossFade(kRun, 0.15f);
    } else {
        anim->CrossFade(kStand, 0.2f);
    }
}

}  // namespace OrvaneGame::Player
