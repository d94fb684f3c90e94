/*
 * Plays music and effects through a fixed set of audio sources on one persistent object. Awake
 * collects the sources, and callers then pick one by its index in that list. Source checks the
 * index, and Changed tells the audio backend, if there is one, about new settings on a source.
 */
#include "shell/AudioController.h"

#include "platform/Assets.h"
#include "platform/Log.h"

engine::Handle<AudioController> AudioController::_instance;

namespace {
void Changed(engine::AudioSource& s) {
    if (auto* backend = engine::GetAudioBackend()) backend->Changed(s);
}
}  // namespace

void AudioController::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    // Sources are listed in component order, which fixes what each index means. One added after
    // this has run is not in the list.
    audioSources.clear();
    for (auto& c : gameObject()->components())
        if (auto* s = dynamic_cast<engine::AudioSource*>(c.get())) audioSources.push_back(s->Self<engine::AudioSource>());
    if (!engine::KeepFirstInstance(_instance, this)) return;
}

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
    // A missing track also clears the clip, so UnPauseAllAudios will not bring back the previous
    // music.
    s->clip = loaded ? path : "";
    s->volume = clipName == "BGM" ? 0.5f : 1.0f;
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
    // Checked before the source is touched, so a missing effect does not cut off what that source
    // is playing.
    if (!engine::Assets::Exists(path)) {
        engine::Log::Warning("Audio clip not found : " + path);
        return;
    }
    auto* s = Source(index);
    if (!s) return;
    s->clip = path;
    s->loop = false;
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
            // Only the flag changes: clip, volume and loop stay, so clearing it is enough to undo
            // the mute.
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
    // Added ahead of the controller so that Awake can find them; valid indexes are 0 to 5.
    for (int i = 0; i < 6; ++i) go->AddComponent<engine::AudioSource>();
    go->AddComponent<AudioController>();
    return go;
}
