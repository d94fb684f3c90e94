/*
 * Plays music and effects through a fixed list of audio sources that Awake gathers from the
 * controller's own object. A play request resolves its clip and its source, sets the source's
 * fields, reports the change to the audio backend and then starts the sound. The track's own level
 * and the player's volumes are kept apart, so either can change and the product be worked out
 * again.
 */
#include "core/AudioController.h"

#include <algorithm>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Settings.h"

engine::Handle<AudioController> AudioController::_instance;

namespace {
// Call this after the fields are set, as the backend is handed the source itself. Without a
// backend the fields still hold their new values.
void Changed(engine::AudioSource& s) {
    if (auto* backend = engine::GetAudioBackend()) backend->Changed(s);
}
}  // namespace

void AudioController::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    audioSources.clear();
    // The order of the components is the index callers use, so adding or reordering sources on the
    // object renumbers them.
    for (auto& c : gameObject()->components())
        if (auto* s = dynamic_cast<engine::AudioSource*>(c.get()))
            audioSources.push_back(s->Self<engine::AudioSource>());
    if (!engine::KeepFirstInstance(_instance, this)) return;
    musicVolume = std::clamp(engine::Settings::GetFloat("musicVolume", 1.0f), 0.0f, 1.0f);
    effectsVolume = std::clamp(engine::Settings::GetFloat("effectsVolume", 1.0f), 0.0f, 1.0f);
}

void AudioController::SetVolumes(float music, float effects) {
    musicVolume = std::clamp(music, 0.0f, 1.0f);
    effectsVolume = std::clamp(effects, 0.0f, 1.0f);
    engine::Settings::SetFloat("musicVolume", musicVolume);
    engine::Settings::SetFloat("effectsVolume", effectsVolume);
    for (int i = 0; i < static_cast<int>(audioSources.size()); ++i)
        if (auto* s = audioSources[static_cast<size_t>(i)].get()) {
            // With the track level at 0.5 and a music volume of 0.8, the music source plays at
            // 0.4.
            s->volume = i == kMusicSource ? musicLevel_ * musicVolume : effectsVolume;
            Changed(*s);
        }
}

// Gives null for an index outside the list, which is logged, and for a source that no longer
// exists, so callers test the result.
engine::AudioSource* AudioController::Source(int index) {
    if (index < 0 || index >= static_cast<int>(audioSources.size())) {
        engine::Log::Error("Audio source " + std::to_string(index) + " does not exist");
        return nullptr;
    }
    return audioSources[index].get();
}

void AudioController::PlayLobbyMusic(const std::string& clipName) {
    const std::string path = "Sounds/" + clipName;
    const bool loaded = engine::Assets::Exists(path);
    auto* s = Source(kMusicSource);
    if (!s) return;
    s->clip = loaded ? path : "";
    // Remembered so that a later SetVolumes keeps this track's balance.
    musicLevel_ = clipName == "BGM" ? 0.5f : 1.0f;
    s->volume = musicLevel_ * musicVolume;
    s->loop = true;
    Changed(*s);
    // A track that is missing leaves the music source silent.
    if (loaded)
        s->Play();
    else
        s->Stop();
}

void AudioController::StopLobbyMusic() {
    if (auto* s = Source(kMusicSource)) s->Stop();
}

void AudioController::playSfx(const std::string& name, int index) {
    const std::string path = "Sounds/" + name;
    // Tested before the source is touched, so a missing effect leaves whatever that source holds
    // as it was.
    if (!engine::Assets::Exists(path)) {
        engine::Log::Warning("Audio clip not found : " + path);
        return;
    }
    auto* s = Source(index);
    if (!s) return;
    s->clip = path;
    s->loop = false;
    s->volume = effectsVolume;
    Changed(*s);
    s->Play();
}

void AudioController::PauseAllAudios() {
    for (auto& h : audioSources)
        if (h) h->Pause();
}

void AudioController::UnPauseAllAudios() {
    // A plain start of each source's sound, finished effects included; a source
    // without a sound has nothing to start.
    for (auto& h : audioSources)
        if (h && !h->clip.empty()) h->Play();
}

void AudioController::MuteAllAudio() {
    for (auto& h : audioSources)
        if (h) {
            // Muting leaves the volume alone, so unmuting needs no saved level.
            h->mute = true;
            Changed(*h);
        }
}

void AudioController::UnMuteAllAudio() {
    for (auto& h : audioSources)
        if (h) {
            h->mute = false;
            Changed(*h);
        }
}

void PlayTap() {
    if (auto* audio = AudioController::Instance()) audio->playSfx("tap", 1);
}

engine::GameObject* BuildAudioController() {
    auto* go = engine::GameObject::Create("AudioController");
    // Six sources give indexes 0 to 5, the last being kMusicSource. They go on before the
    // controller, whose Awake collects them.
    for (int i = 0; i < 6; ++i) go->AddComponent<engine::AudioSource>();
    go->AddComponent<AudioController>();
    return go;
}
