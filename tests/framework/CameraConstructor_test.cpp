/*
 * Checks that a CameraConstructor builds its camera manager from a blueprint template and passes
 * the initialisation hooks on to it. A recording manager appends the name of each hook to one
 * shared list, which is compared with the expected order. A second test uses a blueprint without a
 * camera manager and expects the load itself to fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Registration.hpp"
#include "engine/core/Runtime.hpp"
#include "framework/presentation/CameraConstructor.hpp"
#include "support/TestContent.hpp"

using namespace OrvaneCore::Managers;

namespace {

// A function-local static gives the recorder and the test the same list. It lives as long as the
// program, so each case clears it first.
std::vector<std::string>& Calls() {
    static std::vector<std::string> c;
    return c;
}

class RecordingCameraManager : public CameraManagerBase {
public:
    void Construct() override { Calls().push_back("Construct"); }
    void StartInitialization() override { Calls().push_back("Start"); }
    void ManagerStart() override { Calls().push_back("ManagerStart"); }
    void EndInitialization() override { Calls().push_back("End"); }
};
ORVANE_REGISTER_COMPONENT(RecordingCameraManager)

TEST(CameraConstructorTest, OwnsItsCameraManagerAndForwardsTheInitialisationHooks) {
    // With dontCreateCameraManager set, the same three calls must reach nobody, hence the empty
    // list.
    struct Case {
        bool dontCreate;
        std::vector<std::string> calls;
    } cases[] = {{false, {"Construct", "Start", "End"}}, {true, {}}};
    for (const auto& c : cases) {
        Calls().clear();
        TestSupport::TempContent content;
        content.Write("templates/Rig.json", R"({"name": "Rig", "components": [{"type": "RecordingCameraManager"}]})");
        content.Write("templates/Cams.json", std::string(R"({"name": "Cams", "components": [{"type": "CameraConstructor",
            "cameraManagerBlueprint": {"template": "Rig"}, "dontCreateCameraManager": )") +
                                                 (c.dontCreate ? "true" : "false") + "}]}");
        Engine::Runtime rt;
        auto& cams = *rt.GetScene().Instantiate("Cams").GetComponent<CameraConstructor>();
        cams.Construct();
        cams.StartInitialization();
        cams.EndInitialization();
        rt.Step(1.0f / 60);
        EXPECT_EQ(Calls(), c.calls);  // never a ManagerStart: it is in no bootstrap list
        EXPECT_EQ(cams.CameraManager() != nullptr, !c.dontCreate);
        // The created rig must be a root object, not a child of the constructor's object.
        if (auto* rig = cams.CameraManager()) {
            EXPECT_EQ(rig->transform().Parent(), nullptr);
        }
    }
}

TEST(CameraConstructorTest, ABlueprintWithoutACameraManagerIsRefusedAtLoad) {
    TestSupport::TempContent content;
    content.Write("templates/NotARig.json", R"({"name": "X"})");
    content.Write("templates/Cams.json", R"({"components": [{"type": "CameraConstructor", "cameraManagerBlueprint": {"template": "NotARig"}}]})");
    Engine::Runtime rt;
    try {
        rt.GetScene().Instantiate("Cams");
        FAIL();
    } catch (const Engine::ContentError& e) {
        // The match stops at "has no", so the rest of the message is left open.
        EXPECT_NE(std::string(e.what()).find("templates/Cams.json: /components/0/cameraManagerBlueprint: template 'NotARig' has no"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
