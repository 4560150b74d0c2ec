#include "engine/animation/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimatorController.hpp"
#include "engine/animation/AnimatorSystem.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/Transform.hpp"
#include "engine/services/Log.hpp"

namespace Engine {

namespace {

// Values of the controller's channels, one slot per channel: `vectors` for positions and scales,
// `rotations` for rotations; `has` says which channels the pose sets.
struct Pose {
    std::vector<Vector3> vectors;
    std::vector<Quaternion> rotations;
    std::vector<uint8_t> has;

    void Resize(size_t channels) {
        vectors.assign(channels, Vector3(0.0f));
        rotations.assign(channels, Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        has.assign(channels, 0);
    }
    void Clear() { std::fill(has.begin(), has.end(), uint8_t{0}); }
};

// Where a blend parameter falls: between entries `first` and `first + 1`, `weight` of the way.
struct BlendPoint {
    size_t first = 0;
    float weight = 0.0f;
};

}  // namespace

struct Animator::Impl {
    struct Target {
        Ref<Transform> transform;   // null when nothing is at the path, or once it is destroyed
        AnimatedProperty property = AnimatedProperty::Position;
        // The value it had when bound: what a mix uses for a clip that does not animate the channel.
        Vector3 restVector{0.0f};
        Quaternion restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Playing {
        int state = -1;
        float time = 0.0f;   // normalised
    };

    std::shared_ptr<AnimatorController> bound;   // what the targets and parameters were made for
    bool boundOnce = false;
    std::vector<Target> targets;                 // one per controller channel
    std::vector<float> parameters;

    Playing current;
    Playing previous;            // the outgoing state of a fade, unless it fades from `snapshot`
    bool fading = false;
    bool fromSnapshot = false;   // a fade interrupted by another fades out of the pose it had reached
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;

    Pose scratchA, scratchB, currentPose, previousPose, mixed, snapshot;
    const Pose* lastOutput = nullptr;
    // What `currentPose` was sampled from, so that a pose that stands still is not sampled again. A state of
    // one clip gives the same pose at the same time; one whose every track is constant, at any time. A blend
    // also depends on its parameter, and is always sampled.
    enum class Sampling : uint8_t { Always, ByTime, Still };
    std::vector<Sampling> sampling;   // by state
    bool poseKnown = false;
    Playing posePlaying;

    std::vector<std::string> warned;   // unknown state names already reported
    AnimatorSystem* system = nullptr;
    size_t slot = 0;

    const AnimatorController& C() const { return *bound; }

    BlendPoint Blend(const AnimatorState& s) const {
        const auto& m = s.motions;
        if (m.size() < 2 || s.blendParameterIndex < 0) return {};
        const float p = Math::Clamp(parameters[static_cast<size_t>(s.blendParameterIndex)], m.front().threshold,
                                    m.back().threshold);
        size_t first = 0;
        while (first + 2 < m.size() && p >= m[first + 1].threshold) ++first;
        return {first, (p - m[first].threshold) / (m[first + 1].threshold - m[first].threshold)};
    }

    float Length(const AnimatorState& s) const {
        const BlendPoint b = Blend(s);
        const float a = s.motions[b.first].clip->length;
        return b.weight > 0.0f ? Math::LerpUnclamped(a, s.motions[b.first + 1].clip->length, b.weight) : a;
    }

    void Advance(Playing& p, float dt) const {
        const AnimatorState& s = C().states[static_cast<size_t>(p.state)];
        if (s.timeParameterIndex >= 0) {
            p.time = Math::Clamp01(parameters[static_cast<size_t>(s.timeParameterIndex)]);
            return;
        }
        p.time += dt * s.speed / Length(s);
        p.time = s.loops ? p.time - std::floor(p.time) : Math::Clamp01(p.time);
    }

    void SampleMotion(const AnimatorMotion& m, float normalized, Pose& out) const {
        out.Clear();
        const float time = normalized * m.clip->length;
        const auto& tracks = m.clip->tracks;
        for (size_t k = 0; k < tracks.size(); ++k) {
            const auto c = static_cast<size_t>(m.trackChannels[k]);
            const Vector3 v = tracks[k].Sample(time);
            if (tracks[k].property == AnimatedProperty::Rotation) out.rotations[c] = Math::Euler(v);
            else out.vectors[c] = v;
            out.has[c] = 1;
        }
    }

    // out = from mixed `weight` of the way into `to`; a side that leaves a channel alone gives its rest value.
    // `out` may be `from` or `to`.
    void Mix(const Pose& from, const Pose& to, float weight, Pose& out) const {
        for (size_t c = 0; c < targets.size(); ++c) {
            if (!from.has[c] && !to.has[c]) {
                out.has[c] = 0;
                continue;
            }
            const Target& t = targets[c];
            if (t.property == AnimatedProperty::Rotation) {
                const Quaternion a = from.has[c] ? from.rotations[c] : t.restRotation;
                const Quaternion b = to.has[c] ? to.rotations[c] : t.restRotation;
                out.rotations[c] = Math::Slerp(a, b, weight);
            } else {
                const Vector3 a = from.has[c] ? from.vectors[c] : t.restVector;
                const Vector3 b = to.has[c] ? to.vectors[c] : t.restVector;
                out.vectors[c] = Math::LerpUnclamped(a, b, weight);
            }
            out.has[c] = 1;
        }
    }

    // A blend always mixes its two neighbouring clips, even at a threshold, so a channel that only one of
    // them animates moves smoothly to its rest value rather than being dropped.
    void SampleState(const Playing& p, Pose& out) {
        const AnimatorState& s = C().states[static_cast<size_t>(p.state)];
        if (s.motions.size() < 2) return SampleMotion(s.motions[0], p.time, out);
        const BlendPoint b = Blend(s);
        SampleMotion(s.motions[b.first], p.time, scratchA);
        SampleMotion(s.motions[b.first + 1], p.time, scratchB);
        Mix(scratchA, scratchB, b.weight, out);
    }

    // Samples the current state into `currentPose`, unless it holds that state's pose at this time already.
    void SampleCurrent() {
        const Sampling how = sampling[static_cast<size_t>(current.state)];
        if (poseKnown && posePlaying.state == current.state &&
            (how == Sampling::Still || (how == Sampling::ByTime && posePlaying.time == current.time)))
            return;
        SampleState(current, currentPose);
        poseKnown = true;
        posePlaying = current;
    }

    void Write(const Pose& pose) const {
        for (size_t c = 0; c < targets.size(); ++c) {
            if (!pose.has[c]) continue;
            Transform* t = targets[c].transform.Get();
            if (!t) continue;
            // Unchanged values are not written again, so a pose held still leaves its transforms clean.
            switch (targets[c].property) {
                case AnimatedProperty::Position:
                    if (t->LocalPosition() != pose.vectors[c]) t->SetLocalPosition(pose.vectors[c]);
                    break;
                case AnimatedProperty::Rotation:
                    if (t->LocalRotation() != pose.rotations[c]) t->SetLocalRotation(pose.rotations[c]);
                    break;
                case AnimatedProperty::Scale:
                    if (t->LocalScale() != pose.vectors[c]) t->SetLocalScale(pose.vectors[c]);
                    break;
            }
        }
    }
};

Animator::Animator() : _impl(std::make_shared<Impl>()) {}
Animator::~Animator() = default;

void Animator::Fields(FieldVisitor& v) { v.Field("controller", &Animator::controller); }
ORVANE_REGISTER_COMPONENT(Animator)

void Animator::OnValidate(LoadContext& ctx) {
    auto scope = ctx.Enter("controller");
    if (!controller) {
        ctx.Error("an Animator needs a controller {\"asset\": \"name\"}");
        return;
    }
    std::vector<std::string_view> missing;
    for (const AnimatorState& state : controller->states)
        for (const AnimatorMotion& motion : state.motions) {
            if (!motion.clip) continue;
            for (const AnimationTrack& track : motion.clip->tracks) {
                if (transform().Find(track.path) ||
                    std::find(missing.begin(), missing.end(), track.path) != missing.end())
                    continue;
                missing.push_back(track.path);
                ctx.Error("clip '" + motion.clip->Name() + "' animates '" + track.path +
                          "', which is not a child of this object");
            }
        }
}

bool Animator::HasState(std::string_view state) const { return controller && controller->FindState(state) >= 0; }

bool Animator::HasParameter(std::string_view parameter) const {
    return controller && controller->FindParameter(parameter) >= 0;
}

void Animator::RequireNames(LoadContext& ctx, std::initializer_list<std::string_view> states,
                            std::initializer_list<std::string_view> parameters) const {
    if (!controller) {
        ctx.Error("the animator has no controller");
        return;
    }
    for (std::string_view s : states)
        if (!HasState(s))
            ctx.Error("the animator controller '" + controller->Name() + "' has no state '" + std::string(s) + "'");
    for (std::string_view p : parameters)
        if (!HasParameter(p))
            ctx.Error("the animator controller '" + controller->Name() + "' has no parameter '" + std::string(p) + "'");
}

bool Animator::EnsureBound() const {
    Impl& m = *_impl;
    if (m.boundOnce && m.bound == controller) return m.current.state >= 0;
    m.boundOnce = true;
    m.bound = controller;
    m.targets.clear();
    m.parameters.clear();
    m.current = {};
    m.previous = {};
    m.fading = false;
    m.lastOutput = nullptr;
    m.poseKnown = false;
    m.sampling.clear();
    if (!controller) return false;
    for (const AnimatorState& state : controller->states) {
        const AnimationClip* clip = state.motions.size() == 1 ? state.motions[0].clip.get() : nullptr;
        const bool still = clip && std::all_of(clip->tracks.begin(), clip->tracks.end(),
                                               [](const AnimationTrack& t) { return t.IsConstant(); });
        m.sampling.push_back(!clip ? Impl::Sampling::Always : still ? Impl::Sampling::Still : Impl::Sampling::ByTime);
    }
    for (const AnimatorChannel& channel : controller->channels) {
        Transform* t = transform().Find(channel.path);
        if (!t)
            Log::Warning("Animator on '" + gameObject().Name() + "': nothing at '" + channel.path +
                         "' for its clips to animate");
        Impl::Target target;
        target.transform.Reset(t);
        target.property = channel.property;
        if (t) {
            target.restVector = channel.property == AnimatedProperty::Scale ? t->LocalScale() : t->LocalPosition();
            target.restRotation = t->LocalRotation();
        }
        m.targets.push_back(target);
    }
    for (const AnimatorParameter& p : controller->parameters) m.parameters.push_back(p.defaultValue);
    for (Pose* pose : {&m.scratchA, &m.scratchB, &m.currentPose, &m.previousPose, &m.mixed, &m.snapshot})
        pose->Resize(m.targets.size());
    m.current.state = controller->defaultStateIndex;
    return m.current.state >= 0;
}

int Animator::StateIndex(std::string_view state) const {
    const int index = controller ? controller->FindState(state) : -1;
    if (index < 0 && std::find(_impl->warned.begin(), _impl->warned.end(), state) == _impl->warned.end()) {
        _impl->warned.emplace_back(state);
        Log::Warning("Animator on '" + gameObject().Name() + "': no state '" + std::string(state) + "'");
    }
    return index;
}

void Animator::Play(std::string_view state) {
    if (!EnsureBound()) return;
    const int index = StateIndex(state);
    if (index < 0) return;
    _impl->current = {index, 0.0f};
    _impl->fading = false;
}

void Animator::CrossFade(std::string_view state, float seconds) {
    if (!EnsureBound()) return;
    const int index = StateIndex(state);
    Impl& m = *_impl;
    // Already playing it, or already on the way to it: nothing restarts.
    if (index < 0 || index == m.current.state) return;
    if (!(seconds > 0.0f)) return Play(state);
    if (m.fading) {
        // Out of the pose the interrupted fade had reached, so nothing jumps.
        if (m.lastOutput) m.snapshot = *m.lastOutput;
        else m.snapshot.Clear();
        m.fromSnapshot = true;
    } else {
        m.previous = m.current;
        m.fromSnapshot = false;
    }
    m.current = {index, 0.0f};
    m.fading = true;
    m.fadeDuration = seconds;
    m.fadeElapsed = 0.0f;
}

void Animator::SetFloat(std::string_view parameter, float value) { SetFloat(ParameterIndex(parameter), value); }

float Animator::GetFloat(std::string_view parameter) const {
    const int index = ParameterIndex(parameter);
    EnsureBound();
    return index >= 0 ? _impl->parameters[static_cast<size_t>(index)] : 0.0f;
}

int Animator::ParameterIndex(std::string_view parameter) const {
    return controller ? controller->FindParameter(parameter) : -1;
}

void Animator::SetFloat(int parameterIndex, float value) {
    EnsureBound();
    // NaN would spread into every pose it drives; it changes nothing instead.
    if (parameterIndex < 0 || static_cast<size_t>(parameterIndex) >= _impl->parameters.size() || std::isnan(value))
        return;
    _impl->parameters[static_cast<size_t>(parameterIndex)] = value;
}

std::string_view Animator::CurrentStateName() const {
    if (!EnsureBound()) return {};
    return controller->states[static_cast<size_t>(_impl->current.state)].name;
}

bool Animator::IsInTransition() const {
    EnsureBound();
    return _impl->fading;
}

void Animator::Evaluate(float deltaTime) {
    if (!EnsureBound()) return;
    Impl& m = *_impl;
    if (!std::isfinite(deltaTime) || deltaTime < 0.0f) deltaTime = 0.0f;

    m.Advance(m.current, deltaTime);
    m.SampleCurrent();
    m.lastOutput = &m.currentPose;
    if (m.fading) {
        m.fadeElapsed += deltaTime;
        const float weight = std::min(1.0f, m.fadeElapsed / m.fadeDuration);
        if (!m.fromSnapshot) {
            m.Advance(m.previous, deltaTime);
            m.SampleState(m.previous, m.previousPose);
        }
        m.Mix(m.fromSnapshot ? m.snapshot : m.previousPose, m.currentPose, weight, m.mixed);
        m.lastOutput = &m.mixed;
        // The last step still mixes, at weight 1: what only the outgoing side animated lands on its rest value.
        if (weight >= 1.0f) m.fading = false;
    }
    m.Write(*m.lastOutput);
}

void Animator::Awake() {
    EnsureBound();
    if (AnimatorSystem* system = AnimatorSystem::Current()) {
        _impl->system = system;
        _impl->slot = system->Add(*this);
    }
}

void Animator::OnDestroy() {
    if (_impl->system) _impl->system->Remove(_impl->slot);
    _impl->system = nullptr;
}

void Animator::SetSystemSlot(size_t slot) { _impl->slot = slot; }

}  // namespace Engine
