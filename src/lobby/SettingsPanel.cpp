/*
 * Runs the settings popup: a sound switch, two volume sliders and a line naming the data folder.
 * Refresh carries stored values to the widgets, while ToggleSound and VolumesChanged carry presses
 * and drags to the wallet and the audio controller. BuildSettingsPanel creates the widgets hidden
 * and gives the component their handles.
 */
#include "lobby/SettingsPanel.h"

#include <filesystem>

#include "core/AudioController.h"
#include "core/GameStateManager.h"
#include "platform/Settings.h"
#include "platform/Widgets.h"

void SettingsPanel::Refresh() {
    // A setting that was never stored counts as on; a stored value other than 1 counts as off.
    const bool on = engine::Settings::GetInt("soundsEnabled", 1) == 1;
    if (soundToggleText) soundToggleText->text = on ? "SOUND: ON" : "SOUND: OFF";
    if (auto* audio = AudioController::Instance()) {
        // Set without reporting: showing the stored volumes changes nothing.
        for (auto [slider, v] :
             {std::pair{musicVolume.get(), audio->musicVolume}, {effectsVolume.get(), audio->effectsVolume}})
            if (slider) {
                // The listener is taken out during SetValue and put back afterwards. Left in
                // place, it would run VolumesChanged, which plays a tap and sends both volumes,
                // the second still from a slider not yet refreshed.
                auto report = std::move(slider->onValueChanged);
                slider->SetValue(v);
                slider->onValueChanged = std::move(report);
            }
    }
    if (dataFolderText) {
        const std::string file = engine::Settings::Path();
        // Shows the folder, not the file: /data/game/settings.txt gives "Data folder: /data/game".
        // An empty path means there is no file to keep anything in.
        dataFolderText->text = "Data folder: " + (file.empty() ? std::string("none (nothing is kept)")
                                                               : std::filesystem::path(file).parent_path().string());
    }
}

void SettingsPanel::ToggleSound() {
    // The tap is requested before the switch, so it falls under the old sound state. Refresh comes
    // last so that the caption is read after the change.
    PlayTap();
    if (auto* wallet = GameStateManager::Instance()) wallet->ChangeSoundState();
    Refresh();
}

void SettingsPanel::VolumesChanged() {
    auto* audio = AudioController::Instance();
    if (!audio) return;
    // Both volumes are sent whichever slider moved. A missing slider is replaced by the
    // controller's current value, which leaves that volume as it was.
    audio->SetVolumes(musicVolume ? musicVolume->value : audio->musicVolume,
                      effectsVolume ? effectsVolume->value : audio->effectsVolume);
    PlayTap();  // heard at the new effects volume
}

void SettingsPanel::Dismiss() {
    PlayTap();
    // The popup is only hidden, so handles to it stay valid for the next opening.
    gameObject()->SetActive(false);
}

namespace {
using engine::Color;
using engine::GameObject;
using namespace engine::ui;

engine::Slider* VolumeSlider(GameObject* parent, SettingsPanel* panel, const std::string& name,
                             const std::string& caption, float y) {
    Label(parent, name + "Caption", {-300, y}, {260, 60}, caption, 36, Color::White(), engine::TextAnchor::MiddleLeft)
        ->bold = true;
    auto* track = Panel(parent, name, {120, y}, {520, 44}, "Sprites/hudPill", Color::White());
    // The fill is 500 by 28 inside a track of 520 by 44, leaving a rim of 10 at the ends and 8
    // above and below.
    auto* fill = Panel(track, name + "Fill", {0, 0}, {500, 28}, "", engine::ui::kGold, false);
    auto* slider = track->AddComponent<engine::Slider>();
    slider->fill = fill->GetComponent<engine::Image>()->Self<engine::Image>();
    // The reported value is ignored, because VolumesChanged reads both sliders itself. The handle
    // guards against a panel that is gone.
    slider->onValueChanged = [h = panel->Self<SettingsPanel>()](float) {
        if (h) h->VolumesChanged();
    };
    return slider;
}
}  // namespace

GameObject* BuildSettingsPanel(GameObject* parent) {
    auto* cover = engine::BlockingPanel::Cover(parent, "settingsPanel");
    GameObject* root = cover->gameObject();
    auto* panel = root->AddComponent<SettingsPanel>();
    auto* box = Panel(root, "settingsBox", {0, 0}, {1000, 640}, "Sprites/panelMessage", Color::White());
    Label(box, "settingsTitle", {0, 265}, {800, 80}, "SETTINGS", 52, engine::ui::kGold)->bold = true;

    auto* toggle = MakeButton(box, "soundToggle", {0, 100}, {420, 100}, "Sprites/buttonBlue",
                              Call(panel, &SettingsPanel::ToggleSound));
    panel->soundToggle = toggle->Self<engine::Button>();
    panel->soundToggleText =
        Label(toggle->gameObject(), "soundToggleText", {0, 0}, {400, 90}, "SOUND: ON", 38)->Self<engine::Text>();
    panel->soundToggleText->bold = true;
    panel->musicVolume = VolumeSlider(box, panel, "musicVolume", "MUSIC", -20)->Self<engine::Slider>();
    panel->effectsVolume = VolumeSlider(box, panel, "effectsVolume", "EFFECTS", -110)->Self<engine::Slider>();
    // Starts empty; Refresh writes the text.
    panel->dataFolderText =
        Label(box, "dataFolderText", {0, -215}, {900, 60}, "", 26, Color{1, 1, 1, 0.75f})->Self<engine::Text>();

    cover->closeButton =
        MakeButton(box, "closeButton", {450, 265}, {90, 90}, "Sprites/iconClose", Call(panel, &SettingsPanel::Dismiss))
            ->Self<engine::Button>();
    root->SetActive(false);
    return root;
}
