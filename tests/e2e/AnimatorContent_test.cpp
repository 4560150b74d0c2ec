// `validate` over the shipped content with an arm whose clip names a part the arm does not have: the
// binary lists the fault with its file and JSON path, as designers see it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/Shell.hpp"
#include "support/TestContent.hpp"

namespace {

namespace fs = std::filesystem;

TEST(AnimatorContentTest, ValidateListsAClipThatNamesAMissingChild) {
    const fs::path dir = TestSupport::MakeTempDir("e2e-animator");
    fs::copy(ORVANE_TEST_CONTENT_DIR, dir, fs::copy_options::recursive);
    auto write = [&](const std::string& relative, const std::string& text) {
        fs::create_directories((dir / relative).parent_path());
        std::ofstream(dir / relative, std::ios::binary) << text;
    };
    write("assets/validate-test/Swing.json", R"({"type": "AnimationClip", "length": 1, "tracks": [
        {"path": "Upper/Hand", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})");
    write("assets/validate-test/Swinger.json", R"({"type": "AnimatorController", "defaultState": "Swing",
        "states": [{"name": "Swing", "clip": {"asset": "validate-test/Swing"}}]})");
    write("templates/validate-test/Swinger.json", R"({"components": [{"type": "Animator",
        "controller": {"asset": "validate-test/Swinger"}}], "children": [{"name": "Upper"}]})");

    const TestSupport::Result r = TestSupport::RunOrvane("validate --content " + dir.string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("templates/validate-test/Swinger.json: /components/0/controller: clip 'validate-test/Swing' "
                         "animates 'Upper/Hand', which is not a child of this object"),
              std::string::npos)
        << r.out;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
