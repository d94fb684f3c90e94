#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

// The lobby's settings: the sound switch, the music and effects volumes, and
// where the game keeps its data.
class SettingsPanel : public engine::Component {
public:
    engine::Handle<engine::Button> soundToggle;
    engine::Handle<engine::Text> soundToggleText;
    engine::Handle<engine::Slider> musicVolume;
    engine::Handle<engine::Slider> effectsVolume;
    engine::Handle<engine::Text> dataFolderText;

    // Shows the stored state: the switch's caption, the volumes, the folder.
    void Refresh();
    void ToggleSound();
    void VolumesChanged();
    void Dismiss();

    void OnEnable() override { Refresh(); }
};

// The hidden "settingsPanel" with soundToggle, musicVolume, effectsVolume and closeButton.
engine::GameObject* BuildSettingsPanel(engine::GameObject* parent);
