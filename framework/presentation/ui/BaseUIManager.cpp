/*
 * Connects the overlay's buttons and score variables to the manager's own events, panels and
 * labels. Construct makes those connections, and EndInitialization adds the one to the settings
 * manager. Clicks then go out as events for other code to act on, while score changes are written
 * straight to the labels. The connections made here are kept in _wiring, and OnDisable drops them
 * together with the listeners that others added.
 */
#include "framework/presentation/ui/BaseUIManager.hpp"

#include "engine/content/Fields.hpp"
#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "engine/ui/Image.hpp"
#include "framework/helpers/NumberText.hpp"
#include "framework/presentation/SettingsManager.hpp"

namespace OrvaneCore::Managers {

void BaseUIManager::Fields(Engine::FieldVisitor& v) {
    v.Field("prefixLevelText", &BaseUIManager::prefixLevelText);
    v.Field("levelNumberText", &BaseUIManager::levelNumberText);
    v.Field("gameScoreText", &BaseUIManager::gameScoreText);
    v.Field("levelScoreText", &BaseUIManager::levelScoreText);
    v.Field("InGameUI", &BaseUIManager::InGameUI);
    v.Field("winPanel", &BaseUIManager::winPanel);
    v.Field("gameOverPanel", &BaseUIManager::gameOverPanel);
    v.Field("tutorialObj", &BaseUIManager::tutorialObj);
    v.Field("settingsManager", &BaseUIManager::settingsManager);
    v.Field("fader", &BaseUIManager::fader);
    v.Field("nextLevelButton", &BaseUIManager::nextLevelButton);
    v.Field("restartButton", &BaseUIManager::restartButton);
    v.Field("settingsButton", &BaseUIManager::settingsButton);
    v.Field("hapticButton", &BaseUIManager::hapticButton);
    v.Field("gameScore", &BaseUIManager::gameScore);
    v.Field("levelScore", &BaseUIManager::levelScore);
}

SettingsManager* BaseUIManager::GetSettingsManager() const {
    // A reference set on this component wins over the registry.
    if (auto* s = settingsManager.Get()) return s;
    // The settings window is a manager of its own; found through the registry when not set here.
    return Singleton::Get<SettingsManager>().Get();
}

void BaseUIManager::Construct() {
    // Falls back to a Fader on the same object. If there is none the error is logged and the
    // wiring below still goes ahead.
    if (!fader) fader.Reset(GetComponent<Fader>());
    if (!fader) Engine::Log::Error("Fader not found! From UIManager!");
    auto wire = [this](const Engine::Ref<Engine::UI::Button>& button, void (BaseUIManager::*action)()) {
        // A button that is not set is skipped. The handler captures this, so its connection must
        // go into _wiring to be cut in OnDisable.
        if (auto* b = button.Get()) _wiring.Add(b->onClick.Add([this, action] { (this->*action)(); }));
    };
    wire(nextLevelButton, &BaseUIManager::NextLevelButtonAction);
    wire(restartButton, &BaseUIManager::RestartButtonAction);
    wire(settingsButton, &BaseUIManager::OpenSettings);
    wire(hapticButton, &BaseUIManager::SwitchHaptic);
    // The score variables are shared and can outlive this manager, so these connections need
    // cutting as well.
    if (gameScore) _wiring.Add(gameScore->OnValueChanged.Add([this] { GameScoreOnValueChanged(); }));
    if (levelScore) _wiring.Add(levelScore->OnValueChanged.Add([this] { LevelScoreOnValueChanged(); }));
}

void BaseUIManager::EndInitialization() {
    // The icon shows the switch in force, so it follows the window's switch as well as its own taps.
    if (SettingsManager* settings = GetSettingsManager())
        _wiring.Add(settings->OnHapticButtonClicked.Add([this] { SwitchHapticColor(); }));
}

void BaseUIManager::OnDisable() {
    // Cuts the callbacks that point at this object first, then clears its own events. Other code
    // that still wants those events afterwards has to subscribe again.
    _wiring.DisconnectAll();
    OnNextButtonClicked.RemoveAllListeners();
    OnRestartButtonClicked.RemoveAllListeners();
    OnWinCase.RemoveAllListeners();
    OnFailCase.RemoveAllListeners();
    OnSettingOpen.RemoveAllListeners();
    OnHapticButtonClicked.RemoveAllListeners();
}

namespace {
// Does nothing when the reference gives no object, so the panel methods can be called with panels
// left unset.
void SetActive(const Engine::Ref<Engine::GameObject>& obj, bool active) {
    if (auto* o = obj.Get()) o->SetActive(active);
}
void SetText(const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
    if (auto* l = label.Get()) l->text = text;
}
}  // namespace

void BaseUIManager::ShowInGameUI() {
    SetActive(InGameUI, true);
    SetActive(winPanel, false);
    SetActive(gameOverPanel, false);
}

void BaseUIManager::HideInGameUI() { SetActive(InGameUI, false); }

void BaseUIManager::ShowWinCase() {
    // Listeners run before the panels change, so whatever they do to these panels is overridden by
    // the calls below.
    OnWinCase.Raise();
    HideInGameUI();
    SetActive(winPanel, true);
    SetActive(gameOverPanel, false);
}

void BaseUIManager::ShowFailCase() {
    // The in-game UI is left as it stands here, whereas ShowWinCase hides it.
    OnFailCase.Raise();
    SetActive(gameOverPanel, true);
    SetActive(winPanel, false);
}

void BaseUIManager::SetTutorialStatus(bool status) { SetActive(tutorialObj, status); }
// A prefix of "Level " and the text "7" show as "Level 7"; a space between them has to be part of
// the prefix.
void BaseUIManager::SetLevelText(const std::string& text) { SetText(levelNumberText, prefixLevelText + text); }
void BaseUIManager::SetGameScoreText(const std::string& score) { SetText(gameScoreText, score); }
void BaseUIManager::SetLevelScoreText(const std::string& score) { SetText(levelScoreText, score); }

// Reads the variable afresh and goes through the virtual SetGameScoreText, so an override in a
// derived class also sees these updates.
void BaseUIManager::GameScoreOnValueChanged() {
    if (gameScore) SetGameScoreText(Helpers::ToDisplayText(gameScore->Value()));
}
void BaseUIManager::LevelScoreOnValueChanged() {
    if (levelScore) SetLevelScoreText(Helpers::ToDisplayText(levelScore->Value()));
}

void BaseUIManager::OpenSettings() {
    SettingsManager* settings = GetSettingsManager();
    if (!settings) {
        Engine::Log::Error("Settings doesn't in the ui and inspector");
        return;
    }
    // Raised only once a settings manager is found, so listeners are not told of a window that
    // cannot open.
    OnSettingOpen.Raise();
    settings->OpenWindow();
}

void BaseUIManager::SwitchHaptic() {
    // The event goes first so that a switch flipped by a listener during the raise is already in
    // the colour read next.
    OnHapticButtonClicked.Raise();
    SwitchHapticColor();
}

void BaseUIManager::SwitchHapticColor() {
    SettingsManager* settings = GetSettingsManager();
    auto* button = hapticButton.Get();
    if (!settings || !button) return;
    // Mid grey while haptics are disabled, plain white otherwise; alpha stays 1 in both cases.
    if (auto* img = button->gameObject().GetComponent<Engine::UI::Image>())
        img->color = settings->HapticDisabled() ? Engine::Color(0.5f, 0.5f, 0.5f, 1.0f) : Engine::Color(1, 1, 1, 1);
}

}  // namespace OrvaneCore::Managers
