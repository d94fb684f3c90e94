/*
 * Plays the engine's audio sources through SDL_mixer. A looping clip with a large file goes to the
 * single music stream; other clips are decoded once, cached and played on a channel reserved for
 * their source, while one-shots borrow channels above the reserved ones. Play chooses the route,
 * and the later calls look up what the source currently holds, by its id. Open must succeed before
 * there is an object to call, and Destroyed gives a source's channel and stream back.
 */
#include "platform/sdl/Audio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/sdl/SdlCommon.h"

namespace engine::sdl {

namespace {
// Size of the first one-shot pool; half of it is the least room kept when sources reserve
// channels, and the step by which a full pool grows.
constexpr int kOneShotChannels = 16;
// A looped clip larger than this (the music) is streamed from its file rather
// than decoded whole into memory before it can start.
constexpr std::uintmax_t kStreamBytes = 256 * 1024;
}  // namespace

// Holds the mixer state. Channels below reserved belong to sources, those from reserved up to
// total serve one-shots, and a channel in freeReserved still counts as reserved.
struct MixerAudio::Impl {
    struct Voice {
        int channel = -1;
        int volume = -1;  // last pushed to the mixer, 0..128
    };
    bool ownsSubsystem = false;
    bool open = false;
    std::map<std::string, ChunkPtr> chunks;  // nullptr: missing, said once
    std::map<int, Voice> voices;             // by source id
    std::vector<int> freeReserved;
    int reserved = 0;  // channels 0..reserved-1 belong to sources
    int total = 0;
    // SDL_mixer streams one music at a time: the source that plays it, if any.
    struct Stream {
        int source = -1;
        std::string clip;
        Mix_Music* music = nullptr;
    } stream;
    std::map<std::string, bool> streamed;  // by clip: large enough to stream

    // The order matters: playback stops before its data is freed, and chunks and music are freed
    // while the mixer is still open. Left to the member destructors, the chunks would go only
    // after Mix_CloseAudio. The SDL subsystem is shut down only if Open started it.
    ~Impl() {
        if (open) {
            Mix_HaltChannel(-1);
            chunks.clear();
            DropStream();
            Mix_CloseAudio();
        }
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Mix_Chunk* Chunk(const std::string& clip) {
        if (clip.empty()) return nullptr;
        if (auto it = chunks.find(clip); it != chunks.end()) return it->second.get();
        // The entry is made before loading, so a failed clip stays as nullptr and is neither
        // retried nor reported again. The map keeps ownership of the chunk.
        ChunkPtr& c = chunks[clip];
        const std::string file = Assets::Resolve(clip);
        if (file.empty())
            Log::Warning("Audio: clip not found: " + clip);
        else if (c.reset(Mix_LoadWAV(file.c_str())); !c)
            Log::Warning("Audio: cannot load " + clip + ": " + Mix_GetError());
        return c.get();
    }

    // Only looping clips qualify, and the file size is checked once per clip. A file of exactly
    // 262144 bytes is still loaded whole.
    bool Streamed(const AudioSource& s) {
        if (!s.loop || s.clip.empty()) return false;
        auto it = streamed.find(s.clip);
        if (it != streamed.end()) return it->second;
        const std::string file = Assets::Resolve(s.clip);
        std::error_code ec;
        // On an error file_size returns the largest value, which would pass as big, so ec is
        // tested after it.
        const bool big = !file.empty() && std::filesystem::file_size(file, ec) > kStreamBytes && !ec;
        return streamed[s.clip] = big;
    }
    bool Owns(const AudioSource& s) const { return stream.music && stream.source == s.id(); }
    void DropStream() {
        if (!stream.music) return;
        Mix_HaltMusic();
        Mix_FreeMusic(stream.music);
        stream = {};
    }
    // False when the file cannot be streamed; the caller then plays it whole.
    bool PlayStream(const AudioSource& s) {
        // Replaying the same clip on the same source reuses the loaded music. Otherwise the stream
        // is taken over, and a source that held it before falls silent.
        if (!Owns(s) || stream.clip != s.clip) {
            DropStream();
            Mix_Music* m = Mix_LoadMUS(Assets::Resolve(s.clip).c_str());
            if (!m) {
                Log::Warning("Audio: cannot stream " + s.clip + ", loading it whole: " + Mix_GetError());
                // Remembered, so later plays of this clip go straight to the decoded route.
                streamed[s.clip] = false;
                return false;
            }
            stream = {s.id(), s.clip, m};
        }
        Mix_VolumeMusic(Volume(s.volume, s.mute));
        Mix_PlayMusic(stream.music, -1);
        return true;
    }

    // The mixer may grant fewer channels than asked, so total takes its answer.
    void Allocate(int channels) {
        total = Mix_AllocateChannels(channels);
        Mix_ReserveChannels(reserved);
    }

    // Returns the source's channel, assigning one on first use, a returned one if possible.
    // Starting from 16 channels, the ninth source makes reserved 9, and 9 + 8 exceeds 16, so the
    // pool grows to 25.
    int VoiceOf(const AudioSource& s) {
        auto& v = voices[s.id()];
        if (v.channel >= 0) return v.channel;
        if (!freeReserved.empty()) {
            v.channel = freeReserved.back();
            freeReserved.pop_back();
        } else {
            v.channel = reserved++;
            if (reserved + kOneShotChannels / 2 > total)
                Allocate(reserved + kOneShotChannels);
            else
                Mix_ReserveChannels(reserved);
        }
        Mix_HaltChannel(v.channel);  // it may have been a one-shot channel until now
        return v.channel;
    }

    // Unlike VoiceOf, creates nothing: nullptr means the source has no channel yet.
    const Voice* Find(const AudioSource& s) const {
        auto it = voices.find(s.id());
        return it == voices.end() || it->second.channel < 0 ? nullptr : &it->second;
    }

    // Scales 0..1 to the mixer's range, so 0.5 becomes 64 of 128.
    static int Volume(float v, bool mute) {
        return mute ? 0 : static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    // Skips the mixer call when nothing changed, since Changed arrives on each update of a playing
    // source. A new Voice holds -1, which forces the first push and replaces the level a former
    // user left on the channel.
    void Push(const AudioSource& s, Voice& v) {
        const int vol = Volume(s.volume, s.mute);
        if (vol != v.volume) Mix_Volume(v.channel, vol);
        v.volume = vol;
    }
};

// Returns nullptr when there is no audio. If only Mix_OpenAudio fails, open is still false, so the
// destructor of impl skips the mixer and just closes the subsystem started here.
std::unique_ptr<MixerAudio> MixerAudio::Open() {
    auto impl = std::make_unique<Impl>();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("Audio: no audio device, running silent (") + SDL_GetError() + ")");
            return nullptr;
        }
        impl->ownsSubsystem = true;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: no audio device, running silent (") + Mix_GetError() + ")");
        return nullptr;
    }
    impl->open = true;
    impl->Allocate(kOneShotChannels);
    return std::unique_ptr<MixerAudio>(new MixerAudio(std::move(impl)));
}

MixerAudio::MixerAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MixerAudio::~MixerAudio() = default;

void MixerAudio::Play(AudioSource& s) {
    if (impl_->Streamed(s)) {
        // The source may still be playing a short clip on its channel, which would sound along
        // with the stream.
        if (auto* v = impl_->Find(s)) Mix_HaltChannel(v->channel);
        if (impl_->PlayStream(s)) return;
    } else if (impl_->Owns(s)) {
        impl_->DropStream();
    }
    const int ch = impl_->VoiceOf(s);
    auto& v = impl_->voices[s.id()];
    Mix_Chunk* chunk = impl_->Chunk(s.clip);
    if (!chunk) {
        // Without this the source's previous clip would play on under the new name.
        Mix_HaltChannel(ch);
        return;
    }
    impl_->Push(s, v);
    Mix_PlayChannel(ch, chunk, s.loop ? -1 : 0);
}

// Takes the first idle channel above the reserved ones. The volume already includes the source's
// own, and mute counts only at the start, as Changed does not reach these channels.
void MixerAudio::PlayOneShot(AudioSource& s, const std::string& clip, float volume) {
    Mix_Chunk* chunk = impl_->Chunk(clip);
    if (!chunk) return;
    int ch = -1;
    for (int i = impl_->reserved; i < impl_->total && ch < 0; ++i)
        if (!Mix_Playing(i)) ch = i;
    if (ch < 0) {  // every effect channel busy: make more
        ch = impl_->total;
        impl_->Allocate(impl_->total + kOneShotChannels / 2);
        // The mixer gave no more channels, so this effect is dropped.
        if (ch >= impl_->total) return;
    }
    // Volume first, so the effect does not start at the channel's old level.
    Mix_Volume(ch, Impl::Volume(volume, s.mute));
    Mix_PlayChannel(ch, chunk, 0);
}

// A source that owns the stream can also hold a channel from an earlier clip, so both are handled.
void MixerAudio::Pause(AudioSource& s) {
    if (impl_->Owns(s)) Mix_PauseMusic();
    if (auto* v = impl_->Find(s)) Mix_Pause(v->channel);
}
void MixerAudio::Resume(AudioSource& s) {
    if (impl_->Owns(s)) Mix_ResumeMusic();
    if (auto* v = impl_->Find(s)) Mix_Resume(v->channel);
}
// The music is halted but stays loaded and owned, so playing the same clip again needs no reload.
void MixerAudio::Stop(AudioSource& s) {
    if (impl_->Owns(s)) Mix_HaltMusic();
    if (auto* v = impl_->Find(s)) Mix_HaltChannel(v->channel);
}

void MixerAudio::Changed(AudioSource& s) {
    if (impl_->Owns(s)) Mix_VolumeMusic(Impl::Volume(s.volume, s.mute));
    auto it = impl_->voices.find(s.id());
    if (it != impl_->voices.end() && it->second.channel >= 0) impl_->Push(s, it->second);
}

// AudioSource::Update clears its playing flag when this turns false.
bool MixerAudio::IsPlaying(AudioSource& s) {
    if (impl_->Owns(s) && Mix_PlayingMusic()) return true;
    auto* v = impl_->Find(s);
    return v && Mix_Playing(v->channel);
}

// The channel is halted before it goes back to the free list, so its next owner does not inherit a
// running clip.
void MixerAudio::Destroyed(AudioSource& s) {
    if (impl_->Owns(s)) impl_->DropStream();
    auto it = impl_->voices.find(s.id());
    if (it == impl_->voices.end()) return;
    if (it->second.channel >= 0) {
        Mix_HaltChannel(it->second.channel);
        impl_->freeReserved.push_back(it->second.channel);
    }
    impl_->voices.erase(it);
}

int MixerAudio::ChannelOf(const AudioSource& s) const {
    auto* v = impl_->Find(s);
    return v ? v->channel : -1;
}
// For the stream's owner the music alone decides, even if it also has a channel.
bool MixerAudio::IsPausedOnMixer(const AudioSource& s) const {
    if (impl_->Owns(s)) return Mix_PausedMusic() != 0;
    auto* v = impl_->Find(s);
    return v && Mix_Paused(v->channel);
}
bool MixerAudio::IsStreamed(const AudioSource& s) const { return impl_->Owns(s); }

// Passing -1 reads the mixer's level without changing it; a result of -1 means the source has
// neither stream nor channel.
int MixerAudio::MixerVolume(const AudioSource& s) const {
    if (impl_->Owns(s)) return Mix_VolumeMusic(-1);
    auto* v = impl_->Find(s);
    return v ? Mix_Volume(v->channel, -1) : -1;
}

}  // namespace engine::sdl
