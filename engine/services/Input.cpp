/*
 * Turns queued finger events into per-frame touch state and announcements. The feeding calls
 * append to a queue under a mutex; ProcessFrame takes the whole queue, updates the finger list and
 * primary pointer event by event, and raises the matching event list after each change. Just the
 * queue and the pause flag are locked, so ProcessFrame, Reset and the questions belong on one
 * thread.
 */
#include "engine/services/Input.hpp"

#include <algorithm>
#include <mutex>

#include "engine/core/Time.hpp"

namespace Engine {

namespace {

enum class FingerEventKind { Down, Move, Up, CancelAll };
struct Queued {
    FingerEventKind kind;
    int finger;
    Vector2 position;
};

struct Finger {
    int id;
    Vector2 position;
    bool movedThisFrame;
};

struct State {
    std::mutex queueMutex;          // the front-end may feed from its event thread
    std::vector<Queued> queue;
    std::vector<Finger> fingers;    // in the order they went down
    // Id of the finger the pointer follows, or -1 for none.
    int primary = -1;
    Vector2 pointer{0.0f};
    bool pressed = false, released = false;
    bool paused = false;
    EventList<const Touch&> down, move, stationary, up;
};

State& S() {
    static State s;
    return s;
}

// Reads the finger count and primary id at the moment of the call, so the caller must update the
// shared state first. The time is that of processing, not of queueing.
Touch MakeTouch(const Finger& f, Vector2 delta, TouchPhase phase) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaPosition = delta;
    t.phase = phase;
    t.time = Time::UnscaledTime();
    t.activeCount = static_cast<int>(S().fingers.size());
    t.primary = S().primary == f.id;
    return t;
}

Finger* Find(int id) {
    for (auto& f : S().fingers)
        if (f.id == id) return &f;
    return nullptr;
}

void Push(FingerEventKind kind, int finger, Vector2 p) {
    std::lock_guard lock(S().queueMutex);
    // Events queued before the pause stay in the queue and are still applied.
    if (S().paused && kind != FingerEventKind::CancelAll) return;
    S().queue.push_back({kind, finger, p});
}

// Removes the finger and updates the pointer before raising the event, so the touch's count leaves
// this finger out and listeners already see the release. An unknown id is ignored, which makes a
// second lift harmless.
void EndFinger(int id, Vector2 position, TouchPhase phase) {
    State& s = S();
    auto it = std::find_if(s.fingers.begin(), s.fingers.end(), [id](const Finger& f) { return f.id == id; });
    if (it == s.fingers.end()) return;
    Finger f = *it;
    Vector2 delta = position - f.position;
    f.position = position;
    s.fingers.erase(it);
    Touch t = MakeTouch(f, delta, phase);
    t.primary = s.primary == id;
    if (t.primary) {
        s.primary = -1;
        s.released = true;
        s.pointer = position;
    }
    s.up.Raise(t);
}

}  // namespace

void Input::FingerDown(int fingerId, Vector2 position) { Push(FingerEventKind::Down, fingerId, position); }
void Input::FingerMove(int fingerId, Vector2 position) { Push(FingerEventKind::Move, fingerId, position); }
void Input::FingerUp(int fingerId, Vector2 position) { Push(FingerEventKind::Up, fingerId, position); }
void Input::CancelAll() { Push(FingerEventKind::CancelAll, -1, {}); }

void Input::SetPaused(bool paused) {
    std::lock_guard lock(S().queueMutex);
    S().paused = paused;
}

bool Input::Paused() {
    std::lock_guard lock(S().queueMutex);
    return S().paused;
}

void Input::ProcessFrame() {
    State& s = S();
    std::vector<Queued> events;
    {
        std::lock_guard lock(s.queueMutex);
        // Swapping the queue out frees the lock before listeners run. A listener may therefore
        // feed events itself; they wait for the next frame.
        events.swap(s.queue);
    }
    // Cleared here and not after the events, so the answers hold until the next frame. A tap
    // queued whole within one frame sets both flags.
    s.pressed = s.released = false;
    for (auto& f : s.fingers) f.movedThisFrame = false;

    for (const Queued& e : events) {
        switch (e.kind) {
            case FingerEventKind::Down: {
                if (Find(e.finger)) EndFinger(e.finger, e.position, TouchPhase::Canceled);  // a lost lift: end it first
                // Marked as moved so that a finger is not also announced as stationary in the
                // frame it goes down.
                s.fingers.push_back({e.finger, e.position, true});
                // The role passes only to a newly pressed finger. If fingers 1 and 2 are down and
                // 1 lifts, 2 does not inherit it, and PointerHeld is false until another finger
                // goes down.
                if (s.primary < 0) {
                    s.primary = e.finger;
                    s.pressed = true;
                    s.pointer = e.position;
                }
                s.down.Raise(MakeTouch(s.fingers.back(), {0.0f, 0.0f}, TouchPhase::Began));
                break;
            }
            case FingerEventKind::Move: {
                Finger* f = Find(e.finger);
                if (!f) break;  // a move without a down (the press began elsewhere): ignored
                Vector2 delta = e.position - f->position;
                f->position = e.position;
                f->movedThisFrame = true;
                if (s.primary == e.finger) s.pointer = e.position;
                Finger copy = *f;
                s.move.Raise(MakeTouch(copy, delta, TouchPhase::Moved));
                break;
            }
            case FingerEventKind::Up: EndFinger(e.finger, e.position, TouchPhase::Ended); break;
            case FingerEventKind::CancelAll: {
                // Iterates over a copy because EndFinger erases from the list.
                std::vector<Finger> held = s.fingers;
                for (const Finger& f : held) EndFinger(f.id, f.position, TouchPhase::Canceled);
                break;
            }
        }
    }
    // Copies: a listener may lift fingers meanwhile.
    std::vector<Finger> still = s.fingers;
    // Find checks the live list again, since a listener called earlier in this loop may have
    // cleared it through Reset.
    for (const Finger& f : still)
        if (!f.movedThisFrame && Find(f.id)) s.stationary.Raise(MakeTouch(f, {0.0f, 0.0f}, TouchPhase::Stationary));
}

// Listeners and the last pointer position are kept.
void Input::Reset() {
    State& s = S();
    {
        std::lock_guard lock(s.queueMutex);
        s.queue.clear();
        s.paused = false;
    }
    s.fingers.clear();
    s.primary = -1;
    s.pressed = s.released = false;
}

int Input::TouchCount() { return static_cast<int>(S().fingers.size()); }

std::vector<Touch> Input::Touches() {
    std::vector<Touch> out;
    // A finger that went down this frame reads as Moved here; Began is seen only in the
    // announcement.
    for (const auto& f : S().fingers) out.push_back(MakeTouch(f, {0.0f, 0.0f}, f.movedThisFrame ? TouchPhase::Moved : TouchPhase::Stationary));
    return out;
}

// Keeps the last primary position after the finger lifts.
Vector2 Input::PointerPosition() { return S().pointer; }
bool Input::PointerPressedThisFrame() { return S().pressed; }
bool Input::PointerHeld() { return S().primary >= 0; }
bool Input::PointerReleasedThisFrame() { return S().released; }

EventList<const Touch&>& Input::OnFingerDown() { return S().down; }
EventList<const Touch&>& Input::OnFingerMove() { return S().move; }
EventList<const Touch&>& Input::OnFingerStationary() { return S().stationary; }
EventList<const Touch&>& Input::OnFingerUp() { return S().up; }

}  // namespace Engine
