#pragma once
#include <memory>
#include <string>

#include "platform/Widgets.h"

// The audio sources played through SDL_mixer: one channel per source, one-shot
// effects on free channels above them; long looped music streamed from its
// file, one track at a time.
namespace engine::sdl {

class MixerAudio : public IAudioBackend {
public:
    // nullptr, said once in the log, when there is no audio device: the game
    // then runs silent on the headless bookkeeping.
    static std::unique_ptr<MixerAudio> Open();
    ~MixerAudio() override;

    void Play(AudioSource& s) override;
    void PlayOneShot(AudioSource& s, const std::string& clip, float volume) override;
    void Pause(AudioSource& s) override;
    void Resume(AudioSource& s) override;
    void Stop(AudioSource& s) override;
    void Changed(AudioSource& s) override;
    bool IsPlaying(AudioSource& s) override;
    void Destroyed(AudioSource& s) override;

    // What the mixer holds for a source, for tests: its channel (-1: none),
    // paused, and the channel volume 0..128.
    int ChannelOf(const AudioSource& s) const;
    bool IsPausedOnMixer(const AudioSource& s) const;
    int MixerVolume(const AudioSource& s) const;
    // True while the source's sound is streamed from its file (long looped music).
    bool IsStreamed(const AudioSource& s) const;

    struct Impl;

private:
    explicit MixerAudio(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
