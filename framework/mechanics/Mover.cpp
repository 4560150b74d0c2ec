/*
 * Moves the target along a list of points, one eased leg at a time. MInit turns the points into
 * world positions and starts the first leg; MTick advances the timer, places the target and, at
 * the end of a leg, stops or calls StartLeg for the next. A request to go home overrides the path
 * and ends in Stop.
 */
#include "framework/mechanics/Mover.hpp"

#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"
#include "framework/mechanics/EaseHelper.hpp"

namespace OrvaneCore::CoreMechanics::StandardMechanics {

namespace {
// Below this squared distance the mover is home.
constexpr float HomeSquaredDistance = 9.9999994e-11f;
}  // namespace

void Mover::Fields(Engine::FieldVisitor& v) {
    StandardMechanicBase::Fields(v);
    v.Field("vectors", &Mover::vectors);
    v.Field("moveSpeed", &Mover::moveSpeed);
    v.Field("repeatType", &Mover::repeatType);
    v.Field("repeatCount", &Mover::repeatCount);
}

void Mover::OnValidate(Engine::LoadContext& ctx) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(moveSpeed > 0.0f)) {
        auto s = ctx.Enter("moveSpeed");
        ctx.Error("must be positive, got " + std::to_string(moveSpeed));
    }
}

void Mover::MInit() {
    Engine::Transform* t = target.Get();
    _initialPosition = _prevPosition = t ? t->Position() : transform().Position();
    if (vectors.empty()) return;
    // The points are authored as offsets and rewritten in place: from a start at (5, 0, 0), the
    // offset (3, 0, 0) becomes (8, 0, 0). A second pass would shift them again; Init runs MInit
    // only once.
    for (Engine::Vector3& p : vectors) p += _initialPosition;
    _hasPath = true;
    StartLeg(_initialPosition);
}

void Mover::StartLeg(const Engine::Vector3& from) {
    _prevPosition = from;
    _currentDistance = Engine::Math::Distance(from, vectors[static_cast<size_t>(_currentMoveIndex)]);
    // Fixed for the whole leg: 6 units at speed 2 take 3 seconds, and a new speed counts from the
    // next leg. A leg of length 0 gets duration 0, which eases straight to 1.
    _currentDuration = _currentDistance / moveSpeed;
}

void Mover::MTick(float timeDelta) {
    Engine::Transform* t = target.Get();
    // A speed that is not positive is refused at load; one set from code leaves the mover still.
    if (!_hasPath || vectors.empty() || !t || !(moveSpeed > 0.0f)) return;

    if (_canGoToInitialPosition) {
        t->SetPosition(Engine::Math::MoveTowards(t->Position(), _initialPosition, timeDelta * moveSpeed));
        const Engine::Vector3 d = t->Position() - _initialPosition;
        if (glm::dot(d, d) < HomeSquaredDistance) Stop();
        return;
    }

    const int last = static_cast<int>(vectors.size()) - 1;
    // Points can be removed while the mover runs, so the index is pulled back into range before
    // use.
    if (_currentMoveIndex > last) _currentMoveIndex = last;
    const Engine::Vector3 goal = vectors[static_cast<size_t>(_currentMoveIndex)];
    _currentTimer += timeDelta;
    // The clamp cuts off the overshoot of the Back and Elastic eases, so the target stays between
    // the two points.
    const float progress = Engine::Math::Clamp01(EaseHelper::Evaluate(_currentTimer, _currentDuration, coreEaseType));
    t->SetPosition(_prevPosition + (goal - _prevPosition) * progress);
    if (_currentTimer < _currentDuration) return;

    if (_currentMoveIndex == last) {
        if (repeatType == CoreMechanics::RepeatType::Once) {
            Stop();
            return;
        }
        // The increment comes first, so the pass just finished is counted; Loop never reaches it.
        if (repeatType == CoreMechanics::RepeatType::Repeat && ++_currentRepeatCount >= repeatCount) {
            Stop();
            return;
        }
    }
    _currentTimer = 0.0f;
    // After the last point the path leads straight to the first one, not back to the initial
    // position.
    _currentMoveIndex = _currentMoveIndex == last ? 0 : _currentMoveIndex + 1;
    StartLeg(goal);
}

void Mover::GoToInitialPositionAndDisable() {
    // Ignored before initialisation, when _initialPosition has not been taken yet.
    if (HasInitialized()) _canGoToInitialPosition = true;
}

void Mover::AddPoint() {
    Engine::Vector3 next{0.0f, 0.0f, 1.0f};
    const size_t count = vectors.size();
    if (count == 0) {
        next = {3.0f, 0.0f, 0.0f};
    } else if (count == 1) {
        next = {-3.0f, 0.0f, 0.0f};
    } else {
        const float a = (360.0f / static_cast<float>(count)) * static_cast<float>(count);
        next = Engine::Math::Euler(a, 0.0f, a) * next;
    }
    vectors.insert(vectors.end(), next);
}

void Mover::RemovePoint() {
    // pop_back on an empty vector is undefined behaviour, hence the test.
    if (!vectors.empty()) vectors.pop_back();
}

// A running mover then stands still, because MTick returns while the list is empty.
void Mover::ClearPoints() { vectors.clear(); }

ORVANE_REGISTER_COMPONENT(Mover)

}  // namespace OrvaneCore::CoreMechanics::StandardMechanics
