/*
 * Checks the Mover's path frame by frame: which points it reaches and when, how the repeat types
 * end, and how pausing, stopping and going home affect it. The fixture writes a template with one
 * Mover at a fixed start, instantiates it and steps the runtime by a constant frame time, so every
 * arrival falls on a frame that can be worked out by hand. Templates with bad fields take the same
 * way in, and their load error is caught as text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/ContentError.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "framework/mechanics/CoreMechanicsManager.hpp"
#include "framework/mechanics/MechanicUpdaterBase.hpp"
#include "framework/mechanics/Mover.hpp"
#include "support/TestContent.hpp"

using namespace Engine;
using OrvaneCore::CoreMechanics::CoreMechanicsManager;
using OrvaneCore::CoreMechanics::MechanicUpdaterBase;
using OrvaneCore::CoreMechanics::StandardMechanics::Mover;

namespace {

// Legs of length 1, 1, 1 and, from the last point back to the first, √2: at a quarter of a second a
// frame and one unit a second the first three take four frames each and the way back six.
constexpr float Dt = 0.25f;
// Must match the position in the template below. The points are the default offsets added to it,
// for example [1, 0, 1] on (0, 0, 5) gives (1, 0, 6).
const Vector3 Start{0, 0, 5};
const std::vector<Vector3> Points{{1, 0, 5}, {1, 0, 6}, {0, 0, 6}};

class MoverTest : public ::testing::Test {
protected:
    Mover& Build(const std::string& fields, const std::string& vectors = "[[1, 0, 0], [1, 0, 1], [0, 0, 1]]") {
        content.Write("templates/Moving.json", R"({"name": "Moving", "transform": {"position": [0, 0, 5]},
            "components": [{"type": "Mover", "vectors": )" + vectors + fields + "}]}");
        return *rt.GetScene().Instantiate("Moving").GetComponent<Mover>();
    }
    // An empty string means the template was accepted, so the same helper serves for rejected and
    // for valid fields.
    std::string ErrorOf(const std::string& fields) {
        try {
            Build(fields);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
    static bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    TestSupport::TempContent content;
    Runtime rt;
};

// Steps each repeat type for 40 frames and records every arrival along with the first frame on
// which the mover counts as stopped.
TEST_F(MoverTest, PathTableGivesThePointsReachedAndTheStoppingFrame) {
    struct Reached {
        int frame;
        int point;
    };
    struct Case {
        const char* fields;
        std::vector<Reached> reached;  // the frames on which the mover stands on a point, in the first 40
        int stopFrame;                 // 0: still running after 40 frames
    };
    // Three legs of four frames give 4, 8 and 12. The way back is √2 / 0.25 = 5.66 frames long,
    // rounded up to 6, so the first point comes again at 18 and the next two at 22 and 26. A
    // repeatCount of 2 thus means two passes in total, not two more after the first.
    const std::vector<Reached> twice{{4, 0}, {8, 1}, {12, 2}, {18, 0}, {22, 1}, {26, 2}};
    std::vector<Reached> loop = twice;
    // A third pass: six frames back from 26 gives 32, then four for each further leg, the last
    // arrival falling on the final frame stepped.
    loop.push_back({32, 0});
    loop.push_back({36, 1});
    loop.push_back({40, 2});
    const Case cases[] = {
        {R"(, "repeatType": "Once")", {{4, 0}, {8, 1}, {12, 2}}, 12},
        {R"(, "repeatType": "Repeat", "repeatCount": 2)", twice, 26},
        {R"(, "repeatType": "Loop")", loop, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        Mover& mover = Build(c.fields);
        EXPECT_EQ(mover.Vectors(), Points) << "offsets become world positions";
        std::vector<Reached> reached;
        int stopFrame = 0;
        Vector3 before = mover.transform().Position();
        for (int frame = 1; frame <= 40; ++frame) {
            rt.Step(Dt);
            const Vector3 p = mover.transform().Position();
            // The exact comparison works only because a leg ends on its target itself, even the √2
            // leg, whose last frame would otherwise overshoot. Comparing with the previous
            // position counts an arrival once; a mover that has stopped on a point would otherwise
            // be recorded in every remaining frame.
            for (int i = 0; i < 3; ++i)
                if (p == Points[static_cast<size_t>(i)] && p != before) reached.push_back({frame, i});
            before = p;
            if (mover.HasStopped() && stopFrame == 0) stopFrame = frame;
        }
        // Has to be an ASSERT, since the loop below indexes both lists by the length of one.
        ASSERT_EQ(reached.size(), c.reached.size());
        for (size_t i = 0; i < reached.size(); ++i) {
            EXPECT_EQ(reached[i].frame, c.reached[i].frame) << "entry " << i;
            EXPECT_EQ(reached[i].point, c.reached[i].point) << "entry " << i;
        }
        EXPECT_EQ(stopFrame, c.stopFrame);
        if (c.stopFrame) {
            EXPECT_EQ(mover.transform().Position(), Points.back()) << "stopped on the last point";
        }
        Scene::Destroy(&mover.gameObject());
    }
}

// Initialising with no points succeeds but starts no movement. The points added afterwards are
// kept as they are, without the start position: (3, 0, 0) and not (3, 0, 5).
TEST_F(MoverTest, APathThatStartsEmptyStaysIdleEvenWhenPointsAreAddedLater) {
    Mover& mover = Build("", "[]");
    ASSERT_TRUE(mover.HasInitialized());
    mover.AddPoint();
    mover.AddPoint();
    EXPECT_EQ(mover.Vectors(), (std::vector<Vector3>{{3, 0, 0}, {-3, 0, 0}}));
    TestSupport::StepFrames(rt, 20, Dt);
    EXPECT_EQ(mover.transform().Position(), Start);
}

// With a leg of no length and a frame of no time, progress would be 0 / 0, and a NaN position
// would never recover. The two frames of zero time must get past both empty legs, so that the
// third already works on the leg of one unit.
TEST_F(MoverTest, ZeroLengthLegsCompleteAtOnceWithoutNaNEvenAtAFrameTimeOfZero) {
    Mover& mover = Build(R"(, "repeatType": "Once", "coreEaseType": "InOutElastic")",
                         "[[0, 0, 0], [0, 0, 0], [1, 0, 0]]");
    for (float dt : {0.0f, 0.0f, Dt}) {
        rt.Step(dt);
        ASSERT_TRUE(IsFinite(mover.transform().Position()));
    }
    EXPECT_EQ(mover.CurrentMoveIndex(), 2) << "both empty legs are done";
    TestSupport::StepFrames(rt, 4, Dt);
    EXPECT_TRUE(mover.HasStopped());
    EXPECT_EQ(mover.transform().Position(), (Vector3{1, 0, 5}));
}

// Two frames cover half of the first leg, the ten paused ones add nothing, and two more complete
// it. After Stop, Continue must not revive the mover: the four frames that follow would be enough
// to bring it to the second point.
TEST_F(MoverTest, PauseHoldsTheLegWhereItWasAndStopIsFinal) {
    Mover& mover = Build(R"(, "repeatType": "Once")");
    TestSupport::StepFrames(rt, 2, Dt);
    const Vector3 halfway = mover.transform().Position();
    EXPECT_EQ(halfway, (Vector3{0.5f, 0, 5}));
    mover.Pause();
    TestSupport::StepFrames(rt, 10, Dt);
    EXPECT_EQ(mover.transform().Position(), halfway);
    mover.Continue();
    TestSupport::StepFrames(rt, 2, Dt);
    EXPECT_EQ(mover.transform().Position(), Points[0]) << "the leg timer carried on from where it was";
    mover.Stop();
    mover.Continue();
    TestSupport::StepFrames(rt, 4, Dt);
    EXPECT_TRUE(mover.HasStopped());
    EXPECT_EQ(mover.transform().Position(), Points[0]);
}

TEST_F(MoverTest, GoingHomeMovesStraightBackAndStops) {
    Mover& idle = Build(R"(, "initType": "Manually")");
    idle.GoToInitialPositionAndDisable();  // not initialised: no effect
    idle.InitManuel();
    // Four frames finish the first leg at (1, 0, 5) and two cover half of the second, which gives
    // z = 5.5.
    TestSupport::StepFrames(rt, 6, Dt);
    EXPECT_EQ(idle.transform().Position(), (Vector3{1, 0, 5.5f}));
    EXPECT_FALSE(idle.HasStopped()) << "the early call to go home was ignored";
    idle.GoToInitialPositionAndDisable();
    int frames = 0;
    // The limit of 20 makes a mover that never stops fail the frame count below instead of hanging
    // the test. The way home is √1.25 / 0.25 = 4.47 frames, so it arrives in the fifth, straight
    // across and not back along the path.
    while (!idle.HasStopped() && frames < 20) {
        rt.Step(Dt);
        ++frames;
    }
    EXPECT_EQ(frames, 5) << "√1.25 units at a quarter unit a frame";
    EXPECT_EQ(idle.transform().Position(), Start);
}

// Each message must carry the path of the field; the first case also checks that the template's
// file comes before it.
TEST_F(MoverTest, BadSpeedsAndUpdateTypesAreContentErrorsNamingTheField) {
    const struct {
        const char* fields;
        const char* expected;
    } cases[] = {
        {R"(, "moveSpeed": 0)", "templates/Moving.json: /components/0/moveSpeed: must be positive"},
        {R"(, "moveSpeed": -2)", "/components/0/moveSpeed: must be positive"},
        {R"(, "updateType": "Sideways")", "/components/0/updateType: unknown value 'Sideways'"},
        {R"(, "updateType": 7)", "/components/0/updateType: unknown value 7"},
        {R"(, "repeatType": "Forever")", "/components/0/repeatType: unknown value 'Forever'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string error = ErrorOf(c.fields);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // The counterpart to the table: a speed below one but above zero and a known update type load
    // without an error.
    EXPECT_EQ(ErrorOf(R"(, "moveSpeed": 0.5, "updateType": "Late")"), "");
}

}  // namespace
