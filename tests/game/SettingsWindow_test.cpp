// The settings window on the shipped game, driven by taps as a player would: each switch turns off its own
// feature and no other, shows its state, lands in the preference file at once and is back after a restart;
// the in-game vibration icon always shows the vibration setting in force; the version line reads as it should.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/services/Input.hpp"
#include "engine/services/Prefs.hpp"
#include "engine/services/Storage.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/core/Singleton.hpp"
#include "framework/presentation/HapticManager.hpp"
#include "framework/presentation/audio/AudioManager.hpp"
#include "support/TempDataFolder.hpp"
#include "support/TestContent.hpp"

using OrvaneCore::Managers::AudioManager;
using OrvaneCore::Managers::HapticManager;
using OrvaneCore::Managers::Singleton;

namespace {

const std::string Window = "Bootstrap/SettingsManager/panel/Window";
constexpr const char* InGameHaptic = "Bootstrap/UIManager/InGameUI/hapticButton";

// The game started on a data folder that outlives it, so that it can be started again on the same files.
class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { rt.reset(); }

    void Start() {
        rt.reset();
        rt = std::make_unique<Engine::Runtime>();
        rt->GetScene().LoadSceneNow("GameScene");
        Step(2);
    }
    // Quit and start again; the preference store is read back from its file, not kept from memory.
    void Restart() {
        rt.reset();
        Engine::Prefs::Load();
        Start();
    }
    void Step(int frames) { TestSupport::StepFrames(*rt, frames); }

    Engine::GameObject& Object(const std::string& path) {
        Engine::GameObject* obj = rt->GetScene().FindGameObject(path);
        if (!obj) throw std::runtime_error("no object " + path);
        return *obj;
    }
    // A tap on the centre of the widget, through the input queue and the interface's hit test.
    void Tap(const std::string& path) { TapObject(Object(path)); }
    void TapObject(Engine::GameObject& obj) {
        ASSERT_TRUE(obj.ActiveInHierarchy()) << obj.Name();
        const auto r = Engine::UI::RectTransform::ScreenRectOf(obj);
        const Engine::Vector2 p{r.x + r.width / 2, r.y + r.height / 2};
        Engine::Input::FingerDown(0, p);
        Step(1);
        Engine::Input::FingerUp(0, p);
        Step(1);
    }
    // The window's row whose caption reads `caption` (SOUND, MUSIC, VIBRATION), found as a player finds it.
    Engine::GameObject& Row(const std::string& caption) {
        Engine::GameObject* found = nullptr;
        Walk(Object(Window), [&](Engine::GameObject& o) {
            auto* text = o.GetComponent<Engine::UI::Text>();
            if (!found && text && text->text == caption && o.transform().Parent()) found = &o.transform().Parent()->gameObject();
        });
        if (!found) throw std::runtime_error("no row captioned " + caption);
        return *found;
    }
    static void Walk(Engine::GameObject& o, const std::function<void(Engine::GameObject&)>& visit) {
        visit(o);
        for (size_t i = 0; i < o.transform().ChildCount(); ++i) Walk(o.transform().GetChild(i)->gameObject(), visit);
    }
    // The switch of a row: its one button.
    Engine::GameObject& SwitchOf(const std::string& caption) {
        Engine::GameObject* found = nullptr;
        Walk(Row(caption), [&](Engine::GameObject& o) {
            if (!found && o.GetComponent<Engine::UI::Button>()) found = &o;
        });
        if (!found) throw std::runtime_error("no switch in the row " + caption);
        return *found;
    }
    void TapSwitch(const std::string& caption) {
        Tap("Bootstrap/UIManager/InGameUI/settingsButton");
        TapObject(SwitchOf(caption));
        Tap(Window + "/exitButton2");
    }
    // The state a row shows in words: its text other than the caption.
    std::string Label(const std::string& caption) {
        std::string shown = "(none)";
        Walk(Row(caption), [&](Engine::GameObject& o) {
            auto* text = o.GetComponent<Engine::UI::Text>();
            if (text && text->text != caption) shown = text->text;
        });
        return shown;
    }
    std::string Sprite(const std::string& caption) { return SwitchOf(caption).GetComponent<Engine::UI::Image>()->sprite; }
    float HapticIconTint() { return Object(InGameHaptic).GetComponent<Engine::UI::Image>()->color.r; }
    // What the preference file on disk holds for a key.
    int Stored(const std::string& key) {
        auto doc = nlohmann::json::parse(TestSupport::ReadBytes(data / "prefs.json"));
        return doc.value(key, -1);
    }

    TestSupport::TempDataFolder data;
    std::unique_ptr<Engine::Runtime> rt;
};

struct Switch {
    const char* row;   // the caption of its row in the window
    const char* key;
    std::function<bool()> featureOff;
};

const Switch Switches[] = {
    {"SOUND", "OrvanePlayerSound", [] { return Singleton::Get<AudioManager>()->DisableAudio(); }},
    {"MUSIC", "OrvanePlayerMusic", [] { return Singleton::Get<AudioManager>()->DisableMusic(); }},
    {"VIBRATION", "OrvanePlayerHaptic", [] { return Singleton::Get<HapticManager>()->IsDisable(); }},
};

TEST_F(SettingsWindowTest, EachSwitchTurnsOffItsOwnFeatureShowsItIsStoredAtOnceAndSurvivesARestart) {
    for (const Switch& s : Switches) {
        SCOPED_TRACE(s.row);
        Engine::Prefs::DeleteAll();
        Engine::Prefs::Save();
        Start();
        // First launch: every switch on.
        for (const Switch& other : Switches) {
            EXPECT_EQ(Label(other.row), "OPEN") << other.row;
            EXPECT_EQ(Sprite(other.row), "icon:switch_on") << other.row;
            EXPECT_FALSE(other.featureOff()) << other.row;
        }

        TapSwitch(s.row);
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "after the tap" : "after a restart");
            for (const Switch& other : Switches) {
                const bool off = &other == &s;
                EXPECT_EQ(Label(other.row), off ? "CLOSED" : "OPEN") << other.row;
                EXPECT_EQ(Sprite(other.row), off ? "icon:switch_off" : "icon:switch_on") << other.row;
                EXPECT_EQ(other.featureOff(), off) << other.row;
                EXPECT_EQ(Stored(other.key), off ? 1 : 0) << other.key;
            }
            if (run == 0) Restart();
        }

        TapSwitch(s.row);
        EXPECT_EQ(Label(s.row), "OPEN");
        EXPECT_FALSE(s.featureOff());
        EXPECT_EQ(Stored(s.key), 0);
    }
}

TEST_F(SettingsWindowTest, TheInGameVibrationIconShowsTheSettingInForceWhereverItWasChanged) {
    EXPECT_EQ(HapticIconTint(), 1.0f);
    TapSwitch("VIBRATION");             // off in the window
    EXPECT_EQ(HapticIconTint(), 0.5f);
    Tap(InGameHaptic);                     // on again with the icon
    EXPECT_EQ(HapticIconTint(), 1.0f);
    EXPECT_EQ(Label("VIBRATION"), "OPEN");
    EXPECT_FALSE(Singleton::Get<HapticManager>()->IsDisable());
    EXPECT_EQ(Stored("OrvanePlayerHaptic"), 0);
    Tap(InGameHaptic);                     // off with the icon
    EXPECT_EQ(Label("VIBRATION"), "CLOSED");
    Restart();
    EXPECT_EQ(HapticIconTint(), 0.5f);
    TapSwitch("VIBRATION");             // on in the window
    EXPECT_EQ(HapticIconTint(), 1.0f);
    EXPECT_FALSE(Singleton::Get<HapticManager>()->IsDisable());
}

TEST_F(SettingsWindowTest, TheVersionLineNamesTheShippedVersion) {
    // Read from the project file here, independently of the game's own reading of it.
    auto project = nlohmann::json::parse(TestSupport::ReadBytes(Engine::Content::Root() / "project.json"));
    const std::string version = project.at("version").get<std::string>();
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(Object(Window + "/versionText").GetComponent<Engine::UI::Text>()->text, "Version: DUV" + version);
}

}  // namespace
