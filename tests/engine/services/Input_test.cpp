/*
 * Feeds raw finger events into the static Input calls and checks what listeners hear once a
 * Runtime steps a frame. Events wait in a queue until Step, which announces them in arrival order
 * and then repeats a stationary touch for a finger that is held without moving. InputLog turns the
 * announcements into strings, so one vector comparison checks kind, finger, position, count and
 * order together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Input.hpp"
#include "engine/core/Runtime.hpp"

using namespace Engine;

namespace {

// Writes every announcement as "<kind><finger>@x,y".
class InputLog {
public:
    InputLog() {
        auto note = [this](const char* kind) {
            return [this, kind](const Touch& t) {
                // The number after '#' is the touch's own activeCount: "up0@160,210#1" says that
                // one finger is still down after finger 0 lifted.
                lines.push_back(std::string(kind) + std::to_string(t.fingerId) + "@" + std::to_string(static_cast<int>(t.position.x)) +
                                "," + std::to_string(static_cast<int>(t.position.y)) + "#" + std::to_string(t.activeCount));
            };
        };
        c.Add(Input::OnFingerDown().Add(note("down")));
        c.Add(Input::OnFingerMove().Add(note("move")));
        c.Add(Input::OnFingerStationary().Add(note("still")));
        c.Add(Input::OnFingerUp().Add(note("up")));
    }
    std::vector<std::string> lines;

private:
    ConnectionList c;
};

TEST(InputTest, QueuedEventsAreAnnouncedInOrderAtTheStartOfTheFrameWithStationaryRepeats) {
    Runtime rt;
    InputLog log;
    Input::FingerDown(0, {100, 200});
    EXPECT_TRUE(log.lines.empty());  // nothing before the frame
    rt.Step(1.0f / 60);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"down0@100,200#1"}));
    EXPECT_TRUE(Input::PointerPressedThisFrame());

    log.lines.clear();
    rt.Step(1.0f / 60);  // held, not moved: stationary once per frame
    rt.Step(1.0f / 60);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"still0@100,200#1", "still0@100,200#1"}));
    EXPECT_FALSE(Input::PointerPressedThisFrame());
    EXPECT_TRUE(Input::PointerHeld());

    log.lines.clear();
    // Three events share one frame and the count follows them one by one: 1 for the move, 2 once
    // finger 1 lands, 1 after finger 0 lifts.
    Input::FingerMove(0, {150, 200});
    Input::FingerDown(1, {10, 10});
    Input::FingerUp(0, {160, 210});
    rt.Step(1.0f / 60);
    // Finger 1 began this frame, so it is not stationary yet.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"move0@150,200#1", "down1@10,10#2", "up0@160,210#1"}));
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
    EXPECT_EQ(Input::PointerPosition(), Vector2(160, 210));
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST(InputTest, StrayMovesAreIgnoredAndLostLiftsAndFocusLossEndFingers) {
    Runtime rt;
    InputLog log;
    Input::FingerMove(3, {1, 1});   // never went down
    Input::FingerUp(3, {1, 1});
    Input::FingerDown(0, {5, 5});
    Input::FingerDown(0, {7, 7});   // the lift was lost: the old press ends first
    rt.Step(1.0f / 60);
    // The up that closes the lost press carries the new position 7,7 and count 0, before the new
    // press raises the count to 1.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"down0@5,5#1", "up0@7,7#0", "down0@7,7#1"}));
    log.lines.clear();
    Input::CancelAll();
    rt.Step(1.0f / 60);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"up0@7,7#0"}));
    EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
