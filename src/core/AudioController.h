#pragma once
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

// The one sound service: music on source 5, effects on the source a caller
// names, and pause, resume, mute and unmute of every source together.
class AudioController : public engine::Component {
public:
    static constexpr int kMusicSource = 5;

    std::vector<engine::Handle<engine::AudioSource>> audioSources;
    static engine::Handle<AudioController> _instance;

    static AudioController* Instance() { return _instance.get(); }

    void PlayLobbyMusic(const std::string& clipName);
    void StopLobbyMusic();
    void playSfx(const std::string& name, int index);
    void PauseAllAudios();
    void UnPauseAllAudios();
    void MuteAllAudio();
    void UnMuteAllAudio();
    // The player's volumes, 0 to 1, stored as "musicVolume" and "effectsVolume":
    // the music source plays at its track's level times the first, effects at the second.
    float musicVolume = 1;
    float effectsVolume = 1;
    void SetVolumes(float music, float effects);

    void Awake() override;
    void OnEnable() override { UnPauseAllAudios(); }
    void OnDisable() override { PauseAllAudios(); }

private:
    engine::AudioSource* Source(int index);
    float musicLevel_ = 1;  // the track's own level
};

// Plays "tap" on source 1 when the service exists: the sound of every button.
void PlayTap();

// The persistent "AudioController" object with its six sources.
engine::GameObject* BuildAudioController();
