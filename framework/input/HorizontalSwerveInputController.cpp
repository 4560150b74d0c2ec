/*
 * Turns pointer drags into sideways steering of a target placed on a curve. Input takes one of two
 * paths: Update polls the pointer, or, with _usingTouchInput set, the input manager's events
 * arrive instead. Both drive the same flags, from started to performing to ended, and no touch
 * starts before the moment chosen by initOn. PerformTouch turns the travel since the anchor
 * _cachedOldTouchPos into a logical x in _currentPos, and SetCartesianSwervePosition maps that x
 * to a curve column, a position and a roll. The lean is a separate yaw, eased toward the drag and
 * returned to straight by a single routine.
 */
#include "framework/input/HorizontalSwerveInputController.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/services/Input.hpp"
#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/services/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Raycast.hpp"
#include "framework/core/GameStateHandler.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/helpers/CartesianGetter.hpp"
#include "framework/helpers/Mathc.hpp"
#include "framework/input/HorizontalSwerveSettings.hpp"
#include "framework/input/InputManager.hpp"
#include "framework/presentation/loading/LoadingStateHandler.hpp"
#include "framework/helpers/NumberText.hpp"

namespace OrvaneCore::InputSystemHandler {

using Engine::Vector2;
using Engine::Vector3;
using OrvaneCore::Managers::GameState;
using OrvaneCore::Utility::InitType;
using OrvaneCore::Utility::UpdateType;

namespace {

// A step that moves the logical position less than this is a slow drag: the lean eases back to straight.
constexpr float kSlowStep = 0.075f;
// The return to straight ends, exactly straight, once the lean is within this many degrees: the easing only
// ever halves the distance, so waiting for an exact zero would run the routine for good.
constexpr float kStraightEnough = 0.01f;
// The lean's easing rate toward the drag direction.
constexpr float kLeanSpeed = 5.0f;


bool InLoadingScreen() { return OrvaneCore::LoadingScreenSystems::LoadingStateHandler::InLoadingScreen(); }

}  // namespace

ORVANE_REGISTER_COMPONENT(HorizontalSwerveInputController)

void HorizontalSwerveInputController::Fields(Engine::FieldVisitor& v) {
    using C = HorizontalSwerveInputController;
    v.Field("swerveSettings", &C::swerveSettings);
    v.Field("xBound", &C::xBound);
    v.Field("canClamp", &C::canClamp);
    v.Field("clampBound", &C::clampBound);
    v.Field("rotateObject", &C::rotateObject);
    v.Field("rotateAngle", &C::rotateAngle);
    v.Field("rotateBackToZeroSpeed", &C::rotateBackToZeroSpeed);
    v.Field("updateType", &C::updateType);
    v.Field("initOn", &C::initOn);
    v.Field("targetTransform", &C::targetTransform);
    v.Field("parentTransform", &C::parentTransform);
    v.Field("cartesianGetter", &C::cartesianGetter);
    v.Field("changeLeftBound", &C::changeLeftBound);
    v.Field("changeRightBound", &C::changeRightBound);
    v.Field("leftBoundOverride", &C::leftBoundOverride);
    v.Field("rightBoundOverride", &C::rightBoundOverride);
    v.Field("usingTouchInput", &C::_usingTouchInput);
}

void HorizontalSwerveInputController::OnValidate(Engine::LoadContext& ctx) {
    if (!swerveSettings) {
        auto s = ctx.Enter("swerveSettings");
        ctx.Error("swerveSettings is required: it holds the dead zone and the sensitivity");
    }
    if (!targetTransform) {
        auto s = ctx.Enter("targetTransform");
        ctx.Error("targetTransform is required: it is what the steering moves");
    }
    const float left = LeftBound(), right = RightBound();
    bool boundsOk = false;
    // Finiteness is tested first, because a NaN bound makes both later comparisons false and would
    // pass as a good range.
    if (!std::isfinite(left) || !std::isfinite(right)) {
        ctx.Error("the steering bounds must be finite numbers, got [" + OrvaneCore::Helpers::ToMessageText(left) + ", " + OrvaneCore::Helpers::ToMessageText(right) + "]");
    } else if (left == right) {
        ctx.Error("the left and right steering bounds are equal (" + OrvaneCore::Helpers::ToMessageText(left) + "): the steering range is empty");
    } else if (left > right) {
        ctx.Error("the left steering bound (" + OrvaneCore::Helpers::ToMessageText(left) + ") lies right of the right bound (" + OrvaneCore::Helpers::ToMessageText(right) + ")");
    } else {
        boundsOk = true;
    }
    if (!cartesianGetter) {
        auto s = ctx.Enter("cartesianGetter");
        ctx.Error("cartesianGetter is required: the target is always placed on its curve");
    } else if (cartesianGetter->Resolution() < 1) {
        auto s = ctx.Enter("cartesianGetter");
        ctx.Error("the curve's resolution must be at least 1, got " + std::to_string(cartesianGetter->Resolution()));
    } else if (boundsOk) {
        // Column 0 also reads the curve one column left of the left bound, for its direction.
        const float step = (right - left) / static_cast<float>(cartesianGetter->Resolution());
        auto s = ctx.Enter("cartesianGetter");
        // With bounds -4 and 4 and a resolution of 8 the step is 1, so the curve is checked from
        // -5 to 4.
        cartesianGetter->ValidateRange(left - step, right, ctx);
    }
    if (!std::isfinite(rotateBackToZeroSpeed) || rotateBackToZeroSpeed <= 0.0f) {
        auto s = ctx.Enter("rotateBackToZeroSpeed");
        ctx.Error("rotateBackToZeroSpeed must be a finite number above 0");
    }
    if (!std::isfinite(rotateAngle)) {
        auto s = ctx.Enter("rotateAngle");
        ctx.Error("rotateAngle must be a finite number");
    }
    // The bound is applied on both sides as -clampBound to clampBound, so a negative value would
    // turn the range inside out.
    if (canClamp && !(std::isfinite(clampBound) && clampBound >= 0.0f)) {
        auto s = ctx.Enter("clampBound");
        ctx.Error("clampBound must be a finite number of 0 or more");
    }
}

// ---- life cycle ----

void HorizontalSwerveInputController::ApplyInit(InitType when) {
    // Awake, OnEnable and Start each report their moment here; the one that matches initOn opens
    // the gate, and the others leave it as it is.
    if (initOn == when) _isInitialized = true;
}

void HorizontalSwerveInputController::Awake() {
    // MinDistanceToMove divides by this width, so it is set before any touch can move the target.
    _currentScreenWidth = static_cast<float>(Engine::Screen::Width());
    ApplyInit(InitType::Awake);
}

void HorizontalSwerveInputController::OnEnable() {
    // Heard from the start, so that a press on the very first frame is judged too.
    _connections.DisconnectAll();
    _connections += Engine::Input::OnFingerDown().Add([this](const Engine::Touch& t) { OnFingerDown(t.position, t.primary); });
    // On the first enable Start has not run yet and subscribes itself; later enables must do it
    // here, because OnDisable dropped the connections and Start does not run again.
    if (_started) Subscribe();
    ApplyInit(InitType::Enable);
}

void HorizontalSwerveInputController::Start() {
    SetCartesianSwervePosition(_currentPos.x, LeftBound(), RightBound());
    if (auto input = Managers::Singleton::Get<Managers::InputManager>()) input->SetUpdateType(updateType);
    Subscribe();
    // An angle of 0 with rotation switched on stands for the default angle, not for no lean.
    if (rotateObject && rotateAngle == 0.0f) rotateAngle = DefaultRotateAngle;
    if (!parentTransform) {
        // Drags move along this transform's right axis, so without one the target would never be
        // steered. The target's parent is used, or the target itself when it has none.
        if (Engine::Transform* t = targetTransform.Get()) parentTransform.Reset(t->Parent() ? t->Parent() : t);
    }
    _started = true;
    ApplyInit(InitType::Start);
}

void HorizontalSwerveInputController::Subscribe() {
    // Game state is followed in both input modes, while the touch events below are connected only
    // in touch mode, where Update does no polling.
    if (auto* states = Managers::GameStateHandler::Instance())
        _connections += states->OnGameStateChanged.Add([this](GameState s) { DisableInputByGameState(s); });
    if (!_usingTouchInput) return;
    if (auto input = Managers::Singleton::Get<Managers::InputManager>()) {
        _connections += input->OnStartTouch.Add([this](const TouchEventArgs& a) { StartTouch(a); });
        _connections += input->OnPerformingTouch.Add([this](const TouchEventArgs& a) { PerformingTouch(a); });
        _connections += input->OnEndTouch.Add([this](const TouchEventArgs& a) { EndTouch(a); });
    }
}

// A disabled controller hears nothing; a touch it was following is forgotten, so that enabling it again
// mid-press anchors afresh instead of jumping by the travel made meanwhile.
void HorizontalSwerveInputController::OnDisable() {
    _connections.DisconnectAll();
    _rotateToZeroRoutine = 0;   // routines end with their owner's disable
    _touchStarted = _touchPerforming = _touchEnded = false;
    _touchDelta = 0.0f;
}

void HorizontalSwerveInputController::OnFingerDown(const Vector2& position, bool primary) {
    // Judged once, at the press: a finger that went down on a widget does not steer even after
    // sliding off it. Touch mode makes its own check when a touch starts.
    if (primary && !_usingTouchInput) _pressBeganOnInterface = IsOverInterface(position);
}

bool HorizontalSwerveInputController::IsOverInterface(const Vector2& position) const {
    return Engine::UI::IsPointerOverUI(position);
}

// ---- per-frame pointer polling ----

void HorizontalSwerveInputController::Update() {
    if (_usingTouchInput || InLoadingScreen()) return;
    // Followed live, so a resized window steers the same fraction of the screen as before.
    _currentScreenWidth = static_cast<float>(Engine::Screen::Width());
    const Vector2 p = Engine::Input::PointerPosition();
    if (DisableInput()) {
        // Repeated on every blocked frame, which keeps the anchor under the pointer so that the
        // target does not jump when the block ends.
        EndTouchForBlock(p);
        return;
    }
    // Only a finger that is down, or a touch still being followed, can meet the interface.
    if ((Engine::Input::PointerHeld() || TouchInProgress()) && IsOverInterface(p)) {
        EndTouchForBlock(p);
        return;
    }
    // The release only sets flags; MoveWithInputTransform carries out the end. With
    // UpdateType::Normal that happens later in this same call, with UpdateType::Fixed at the next
    // fixed step.
    if (Engine::Input::PointerReleasedThisFrame() && _isInitialized && TouchInProgress()) {
        _touchStarted = false;
        _touchPerforming = false;
        _touchEnded = true;
    }
    if (Engine::Input::PointerHeld() && !_pressBeganOnInterface) {
        // Switching comes before starting, so the press frame only sets the anchor and the touch
        // begins to perform on the next held frame.
        SwitchToPerforming();
        CheckStartTouch(p);
    }
    if (updateType == UpdateType::Normal) MoveWithInputTransform(p, Engine::Time::DeltaTime());
}

void HorizontalSwerveInputController::FixedUpdate() {
    // Only the movement runs here. The touch flags are kept by Update, so a fixed step acts on
    // whatever state the last frame left.
    if (_usingTouchInput || updateType != UpdateType::Fixed || InLoadingScreen()) return;
    MoveWithInputTransform(Engine::Input::PointerPosition(), Engine::Time::FixedDeltaTime());
}

void HorizontalSwerveInputController::SwitchToPerforming() {
    if (_isInitialized && !_touchPerforming && _touchStarted) {
        _touchStarted = false;
        _touchPerforming = true;
    }
}

void HorizontalSwerveInputController::CheckStartTouch(const Vector2& p) {
    // Both flags must be clear, otherwise every held frame would move the anchor and no travel
    // could build up.
    if (_isInitialized && !_touchStarted && !_touchPerforming) {
        StartTouch(p);
        _touchStarted = true;
    }
}

void HorizontalSwerveInputController::StartTouch(const Vector2& p) {
    _cachedOldTouchPos = p;
    if (_isInitialized && !_isFirstTouch) {
        // Set before the event is raised, so a listener that leads back here does not raise it a
        // second time.
        _isFirstTouch = true;
        OnFirstTouch.Raise();
    }
}

void HorizontalSwerveInputController::EndTouchForBlock(const Vector2& p) {
    _cachedCurrentTouchPos = _cachedOldTouchPos = p;
    // Without a touch in progress only the delta is cleared; a full EndTouch would raise
    // OnEndedTouch on every blocked frame.
    if (TouchInProgress()) EndTouch(false);
    else _touchDelta = 0.0f;
}

void HorizontalSwerveInputController::MoveWithInputTransform(const Vector2& p, float dt) {
    if (DisableInput()) return;
    if (_touchEnded) EndTouch(false);
    else if (_touchPerforming) PerformTouch(p, dt);
}

void HorizontalSwerveInputController::PerformTouch(const Vector2& p, float dt) {
    _cachedCurrentTouchPos = p;
    const Vector2 anchor = _cachedOldTouchPos;
    const Vector2 travel = p - anchor;
    const float d = std::sqrt(travel.x * travel.x + travel.y * travel.y);
    // With a dead zone of 10, three moves of 4 in one direction give 4, 8 and 12: the first two
    // count as holding, the third steers by the full 12.
    if (d < MinSwerveDelta()) {
        // The anchor stays: slow movement adds up until it leaves the dead zone.
        OnHoldingAndNotSwerving.Raise();
        _touchDelta = 0.0f;
        RotateToZeroByYAxis();
        return;
    }
    const Vector3 oldPos = _currentPos;
    // Only the horizontal part, with its sign. A straight vertical drag past the dead zone raises
    // neither swerve event and moves nothing, but it still resets the anchor below.
    _touchDelta = p.x - anchor.x;
    // Listeners receive the full length of the travel: 30 right and 40 up reports 50 to the right.
    if (p.x > anchor.x) OnSwerveRight.Raise(d);
    if (p.x < anchor.x) OnSwerveLeft.Raise(d);

    // The whole travel, vertical part included, goes along the parent's right axis.
    Vector3 right(0.0f);
    if (Engine::Transform* parent = parentTransform.Get()) {
        const Vector3 r = parent->Right();
        const float length = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
        // A degenerate axis stays zero, so the target holds still instead of being divided by
        // almost nothing.
        if (length > 1e-5f) right = r / length;
    }
    const float distance = d * MinDistanceToMove();
    const float rightBound = RightBound(), leftBound = LeftBound();
    // A position exactly on the bound still enters, leans, and is then held at the bound and
    // straightened. A position already past the bound ignores this direction but can still be
    // dragged back the other way.
    if (_currentPos.x <= rightBound && p.x > anchor.x) {
        RotateTargetTransformAtYAxis(rotateAngle, dt);
        // Only the x part lasts, since y and z are zeroed below: with a right axis of (0.6, 0,
        // 0.8), a distance of 1 moves the logical position by 0.6.
        _currentPos += right * distance;
        if (_currentPos.x > rightBound) {
            _currentPos.x = rightBound;
            RotateToZeroByYAxis();
        }
    }
    if (p.x < anchor.x && leftBound <= _currentPos.x) {
        RotateTargetTransformAtYAxis(-rotateAngle, dt);
        _currentPos -= right * distance;
        if (_currentPos.x < leftBound) {
            _currentPos.x = leftBound;
            RotateToZeroByYAxis();
        }
    }
    // Measured before y and z are zeroed, so the full step counts. A step cut short at a bound
    // also falls under the limit and straightens the target.
    if (Engine::Math::Distance(oldPos, _currentPos) < kSlowStep) RotateToZeroByYAxis();
    _currentPos.y = 0.0f;
    _currentPos.z = 0.0f;
    SetCartesianSwervePosition(_currentPos.x, leftBound, rightBound);
    // Moved only after the travel has been used, so each stretch of the drag steers once.
    _cachedOldTouchPos = p;
}

// Also called when no touch is in progress, as on a blocking game state, and OnEndedTouch is
// raised then too. With disableRotation the current lean is left as it is.
void HorizontalSwerveInputController::EndTouch(bool disableRotation) {
    _touchPerforming = false;
    _touchEnded = false;
    if (!disableRotation) RotateToZeroByYAxis();
    _touchStarted = false;
    _touchDelta = 0.0f;
    // Raised last, when the flags and the delta are already clear, so listeners see a finished
    // touch.
    OnEndedTouch.Raise();
}

float HorizontalSwerveInputController::Reach() const {
    // The farther side counts: bounds of -3 and 5 give 5, and a clampBound of 4 lowers that to 4.
    const float bound = std::max(std::fabs(LeftBound()), std::fabs(RightBound()));
    return canClamp ? std::min(bound, clampBound) : bound;
}

// ---- placing on the curve ----

void HorizontalSwerveInputController::SetCartesianSwervePosition(float currentXPos, float leftBound, float rightBound) {
    Engine::Transform* target = targetTransform.Get();
    const OrvaneGame::Utility::CartesianGetter* curve = cartesianGetter.get();
    if (!target || !curve || curve->Resolution() < 1) {
        // Placement is tried on every steering step, so the error is logged once and again only
        // after SetCartesian has supplied another curve.
        if (!_reportedUnplaceable) {
            _reportedUnplaceable = true;
            Engine::Log::Error("HorizontalSwerveInputController on '" + gameObject().Name() +
                               "': no target or no usable curve; the target is not moved");
        }
        return;
    }
    const int n = curve->Resolution();
    // With bounds -4 and 4 and a resolution of 8, an x of 1 maps to column 5, and column 5 lies at
    // 5 * 1 - 4 = 1. The target thus moves from column to column, and an x outside the bounds
    // lands on the end column.
    const double a = Helpers::Mathc::ClampedMap(currentXPos, leftBound, rightBound, 0.0, n);
    const int i = Engine::Math::ToIntChecked(a);
    const float step = std::fabs(rightBound - leftBound) / static_cast<float>(n);
    Vector3 onCurve = curve->GetCartesianOffsettedYPosition(step, i, leftBound);
    const float x = static_cast<float>(i) * step + leftBound;
    const Vector3 curvePoint(x, curve->CurveY(x), 0.0f);

    // Rolled so that the target stands along the curve's normal.
    Vector3 normal = onCurve - curvePoint;
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    normal = length > 1e-5f ? normal / length : Vector3(0.0f);
    const float roll = Engine::Math::Angle(Engine::Math::Up, normal);
    const Vector3 euler = target->LocalEulerAngles();
    // The side of x = 0 decides the sign of the roll. The x and y angles are written back
    // unchanged, so a lean in progress survives the placement.
    target->SetLocalRotation(Engine::Math::Euler(euler.x, euler.y, x < 0.0f ? -roll : roll));

    // Clamps only where the target is shown: with a clampBound of 3, an x of 3.6 is placed at 3
    // but keeps the height and roll of 3.6. The logical position is still limited by the steering
    // bounds alone.
    if (canClamp) onCurve.x = Engine::Math::Clamp(onCurve.x, -clampBound, clampBound);
    target->SetLocalPosition({onCurve.x, onCurve.y, 0.0f});
}

// ---- lean and return to straight ----

float HorizontalSwerveInputController::StepTime() const {
    // Has to match the wait at the end of each pass in RotateToZeroRoutine, or the easing would
    // run at the wrong rate.
    return updateType == UpdateType::Normal ? Engine::Time::DeltaTime() : Engine::Time::FixedDeltaTime();
}

// Leaning toward the drag ends a return to straight still running from a pause in the drag: both easing at
// once would hold the lean half-way.
void HorizontalSwerveInputController::RotateTargetTransformAtYAxis(float endValue, float dt) {
    if (!rotateObject) return;
    Engine::Transform* target = targetTransform.Get();
    if (!target) return;
    if (_rotateToZeroRoutine) {
        StopRoutine(_rotateToZeroRoutine);
        _rotateToZeroRoutine = 0;
    }
    const Vector3 e = target->LocalEulerAngles();
    // A negative angle is written as its equal in the 0 to 360 range: -30 becomes 330.
    const Engine::Quaternion goal = Engine::Math::Euler(e.x, endValue < 0.0f ? endValue + 360.0f : endValue, e.z);
    // Each call covers a share of the remaining turn: a dt of 0.02 gives 0.1, a tenth of it.
    target->SetLocalRotation(Engine::Math::Lerp(target->LocalRotation(), goal, dt * kLeanSpeed));
}

void HorizontalSwerveInputController::RotateToZeroByYAxis() {
    if (!rotateObject) return;
    // The old routine is stopped before a new one starts, so two never ease the same target at
    // once. Calling this repeatedly during a slow drag is therefore fine.
    if (_rotateToZeroRoutine) {
        StopRoutine(_rotateToZeroRoutine);
        _rotateToZeroRoutine = 0;
    }
    // A disabled owner runs no routines, so the lean stays where it is.
    if (!IsActiveAndEnabled()) return;
    _rotateToZeroRoutine = StartRoutine(RotateToZeroRoutine());
}

Engine::Routine HorizontalSwerveInputController::RotateToZeroRoutine() {
    for (;;) {
        // Fetched anew on each pass, because the target may be gone after a wait.
        Engine::Transform* target = targetTransform.Get();
        if (!target) break;
        const Vector3 e = target->LocalEulerAngles();
        const Engine::Quaternion straight = Engine::Math::Euler(e.x, 0.0f, e.z);
        // A speed that cannot ease (0, negative, NaN) straightens at once rather than never.
        const float t = StepTime() * rotateBackToZeroSpeed;
        if (std::fabs(Engine::Math::DeltaAngle(e.y, 0.0f)) <= kStraightEnough || !(t > 0.0f)) {
            target->SetLocalRotation(straight);
            break;
        }
        target->SetLocalRotation(Engine::Math::Lerp(target->LocalRotation(), straight, t));
        if (updateType == UpdateType::Normal) co_await Engine::NextFrame{};
        else co_await Engine::WaitForFixedUpdate{};
    }
    // Cleared on every way out of the loop, so that later calls do not try to stop a routine that
    // has already ended.
    _rotateToZeroRoutine = 0;
}

// ---- operations for the player and the game state ----

void HorizontalSwerveInputController::EnableInputWithEventRegister(const Vector3& currentLocalPosToSet) {
    // Changes the logical position only. The target itself moves at the next steering step or
    // through SetCartesianAfterChange.
    _currentPos = currentLocalPosToSet;
    SetDisableInput(false);
}

void HorizontalSwerveInputController::SetCartesianAfterChange() {
    SetCartesianSwervePosition(_currentPos.x, LeftBound(), RightBound());
}

void HorizontalSwerveInputController::SetCartesian(std::shared_ptr<OrvaneGame::Utility::CartesianGetter> curve) {
    // The target is not placed on the new curve here; SetCartesianAfterChange does that with the
    // current position.
    cartesianGetter = std::move(curve);
    _reportedUnplaceable = false;
}

void HorizontalSwerveInputController::DisableInputMovements(const Vector3& currentTouchPos, bool disableRotation) {
    // Moves the anchor to the given point and ends the touch, without changing whether input is
    // enabled.
    _cachedCurrentTouchPos = _cachedOldTouchPos = Vector2(currentTouchPos.x, currentTouchPos.y);
    EndTouch(disableRotation);
}

// The run ends with the level (won or lost) and stays ended through a pause over the result panels; the
// next run begins in Init.
void HorizontalSwerveInputController::DisableInputByGameState(GameState state) {
    if (state == GameState::Finished) _runEnded = true;
    else if (state == GameState::Init) _runEnded = false;
    // The store blocks only while it lasts, but a finished run keeps blocking: Finished followed
    // by any state other than Init is still blocked.
    _blockedByGameState = state == GameState::Store || _runEnded;
    if (_blockedByGameState) EndTouch(false);
}

float HorizontalSwerveInputController::MinDistanceToMove() const {
    // Without settings a drag covers no distance, so the target stays where it is.
    if (!swerveSettings) return 0.0f;
    // Scales pixels to the screen: at twice DefaultScreenWidth each pixel moves the target half as
    // far, so a drag across the same fraction of the screen steers equally.
    return DefaultScreenWidth / _currentScreenWidth * swerveSettings->MinDistanceToMove();
}

float HorizontalSwerveInputController::MinSwerveDelta() const {
    return swerveSettings ? swerveSettings->MinSwerveDelta() : 0.0f;
}

// ---- the touch manager's events ----

void HorizontalSwerveInputController::StartTouch(const TouchEventArgs& args) {
    if (InLoadingScreen()) return;
    if (DisableInput()) {
        EndTouchForBlock(args.Position());
        return;
    }
    if (IsOverInterface(args.Position())) {
        EndTouchForBlock(args.Position());
        return;
    }
    // The reverse of the order in Update: the touch is anchored and performing at once, so the
    // first performing event can already steer.
    CheckStartTouch(args.Position());
    SwitchToPerforming();
}

// A touch that reaches a widget ends there; the touch manager starts no new one before the finger lifts.
void HorizontalSwerveInputController::PerformingTouch(const TouchEventArgs& args) {
    if (InLoadingScreen()) return;
    if (DisableInput() || IsOverInterface(args.Position())) {
        EndTouchForBlock(args.Position());
        return;
    }
    // Does not begin a touch: if the start was blocked no flag is set, and the move below does
    // nothing.
    SwitchToPerforming();
    MoveWithInputTransform(args.Position(), Engine::Time::DeltaTime());
}

// An end always ends a touch in progress, loading screen or not: nothing else would.
void HorizontalSwerveInputController::EndTouch(const TouchEventArgs&) {
    if (TouchInProgress()) EndTouch(false);
}

}  // namespace OrvaneCore::InputSystemHandler
