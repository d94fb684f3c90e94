/*
 * Checks how AudioSource components drive the SDL mixer backend: channels, pausing, volume,
 * missing clips and streamed music. The fixture writes a generated tone into a temporary asset
 * folder, opens the mixer and registers it as the engine's audio backend. Tests then act on the
 * sources and ask the backend what the mixer is doing. Field changes and destroyed objects are
 * checked after an Engine::Step, while Play, Pause and Stop are checked at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "SdlTestSupport.h"
#include "platform/Widgets.h"
#include "platform/sdl/Audio.h"

using namespace engine;

namespace {

// A mono 16-bit WAV of a quiet tone.
std::string Wav(double seconds) {
    // Two bytes a sample: 2 seconds give n = 44100 and data = 88200, so the whole string is 88244
    // bytes with the 44-byte header.
    const std::uint32_t rate = 22050, n = static_cast<std::uint32_t>(rate * seconds), data = n * 2;
    std::string w(44 + data, '\0');
    // WAV numbers are little-endian, and memcpy stores them in the host's byte order, so this
    // relies on a little-endian host.
    auto put32 = [&](size_t at, std::uint32_t v) { std::memcpy(&w[at], &v, 4); };
    auto put16 = [&](size_t at, std::uint16_t v) { std::memcpy(&w[at], &v, 2); };
    // The RIFF size leaves out its own first 8 bytes, hence 36 + data rather than 44 + data.
    std::memcpy(&w[0], "RIFF", 4), put32(4, 36 + data), std::memcpy(&w[8], "WAVEfmt ", 8);
    // The format chunk is 16 bytes long: PCM, one channel, the sample rate, bytes per second,
    // bytes per frame and bits per sample.
    put32(16, 16), put16(20, 1), put16(22, 1), put32(24, rate), put32(28, rate * 2), put16(32, 2), put16(34, 16);
    std::memcpy(&w[36], "data", 4), put32(40, data);
    // The cast goes through int16_t so that negative samples keep their two's complement bits when
    // stored as unsigned.
    for (std::uint32_t i = 0; i < n; ++i)
        put16(44 + 2 * i, static_cast<std::uint16_t>(static_cast<std::int16_t>(3000 * std::sin(i * 0.1))));
    return w;
}

class AudioTest : public sdltest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_.Write("Sounds/tone.wav", Wav(2));
        audio_ = sdl::MixerAudio::Open();
        // A fatal failure here skips the test body but still runs TearDown, which therefore has to
        // work with a null audio_.
        ASSERT_TRUE(audio_) << "the dummy audio driver should open";
        SetAudioBackend(audio_.get());
    }
    void TearDown() override {
        Engine::Reset();  // sources tell the backend they are gone
        // The engine was given only a raw pointer, so it is cleared before the mixer it points to
        // is destroyed.
        SetAudioBackend(nullptr);
        audio_.reset();
        EngineTest::TearDown();
    }
    AudioSource* Source(const std::string& clip, bool loop) {
        auto* s = GameObject::Create("music")->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    }
    // Members outlive TearDown, so the folder is still there while the mixer closes, even if it
    // was streaming a file from it.
    sdltest::AssetDir assets_;
    std::unique_ptr<sdl::MixerAudio> audio_;
};

TEST_F(AudioTest, PlaysPausesResumesAndStopsOnItsOwnChannel) {
    AudioSource* music = Source("Sounds/tone", true);
    AudioSource* sfx = Source("Sounds/tone", false);
    Engine::Step(1.0 / 60);
    music->Play();
    sfx->Play();
    EXPECT_TRUE(audio_->IsPlaying(*music));
    EXPECT_GE(audio_->ChannelOf(*music), 0);
    EXPECT_NE(audio_->ChannelOf(*music), audio_->ChannelOf(*sfx));

    music->Pause();
    EXPECT_TRUE(audio_->IsPausedOnMixer(*music));
    EXPECT_FALSE(audio_->IsPausedOnMixer(*sfx));
    music->UnPause();
    EXPECT_FALSE(audio_->IsPausedOnMixer(*music));

    // A one-shot takes a free channel and leaves the source's own sound alone.
    music->PlayOneShot("Sounds/tone");
    EXPECT_TRUE(audio_->IsPlaying(*music));

    music->Stop();
    EXPECT_FALSE(audio_->IsPlaying(*music));
    EXPECT_TRUE(audio_->IsPlaying(*sfx));
}

TEST_F(AudioTest, VolumeAndMuteFollowTheFieldsEachFrame) {
    AudioSource* music = Source("Sounds/tone", true);
    Engine::Step(1.0 / 60);
    music->volume = 0.5f;
    music->Play();
    // The mixer's full volume is 128, so 0.5 gives 64 and 0.25 gives 32. A volume set before Play
    // applies without waiting for a step.
    EXPECT_EQ(audio_->MixerVolume(*music), 64);
    music->volume = 0.25f;
    Engine::Step(1.0 / 60);
    EXPECT_EQ(audio_->MixerVolume(*music), 32);
    music->mute = true;
    Engine::Step(1.0 / 60);
    EXPECT_EQ(audio_->MixerVolume(*music), 0);
    music->mute = false;
    // Unmuting has to bring back 32, so muting must not overwrite the source's volume field.
    Engine::Step(1.0 / 60);
    EXPECT_EQ(audio_->MixerVolume(*music), 32);
}

TEST_F(AudioTest, AMissingClipPlaysNothingAndIsLoggedOnce) {
    AudioSource* s = Source("Sounds/noSuchClip", false);
    Engine::Step(1.0 / 60);
    s->Play();
    s->Play();
    EXPECT_FALSE(audio_->IsPlaying(*s));
    Engine::Step(1.0 / 60);
    EXPECT_FALSE(s->isPlaying()) << "the source learns that nothing plays";
    int lines = 0;
    // The comparison adds 1 for each exact match, so two Play calls on the missing clip must leave
    // a single line.
    for (auto& l : Log::Captured()) lines += l.text == "Audio: clip not found: Sounds/noSuchClip";
    EXPECT_EQ(lines, 1);
}

TEST_F(AudioTest, ADestroyedSourceGivesItsChannelBack) {
    AudioSource* a = Source("Sounds/tone", true);
    Engine::Step(1.0 / 60);
    a->Play();
    const int ch = audio_->ChannelOf(*a);
    Destroy(a->gameObject());
    Engine::Step(1.0 / 60);
    AudioSource* b = Source("Sounds/tone", true);
    Engine::Step(1.0 / 60);
    b->Play();
    // Getting the same number back shows that the channel was released; nothing else is playing
    // that could have taken it.
    EXPECT_EQ(audio_->ChannelOf(*b), ch);
    EXPECT_TRUE(audio_->IsPlaying(*b));
}

// Long looped music is streamed from its file: it starts without being decoded
// whole, pauses, follows its volume and stops like any source; one track
// streams at a time, and effects and short loops stay whole.
TEST_F(AudioTest, LongMusicIsStreamedOneTrackAtATime) {
    assets_.Write("Sounds/long.wav", Wav(8));  // about 350 KB
    AudioSource* music = Source("Sounds/long", true);
    AudioSource* effect = Source("Sounds/long", false);
    AudioSource* shortLoop = Source("Sounds/tone", true);
    Engine::Step(1.0 / 60);
    music->volume = 0.5f;
    music->Play();
    EXPECT_TRUE(audio_->IsStreamed(*music));
    EXPECT_TRUE(audio_->IsPlaying(*music));
    EXPECT_EQ(audio_->MixerVolume(*music), 64);
    music->Pause();
    EXPECT_TRUE(audio_->IsPausedOnMixer(*music));
    music->UnPause();
    EXPECT_FALSE(audio_->IsPausedOnMixer(*music));
    music->mute = true;
    Engine::Step(1.0 / 60);
    EXPECT_EQ(audio_->MixerVolume(*music), 0);

    effect->Play();
    shortLoop->Play();
    // Both conditions matter for streaming: effect has the long file but does not loop, and
    // shortLoop loops but its file is short.
    EXPECT_FALSE(audio_->IsStreamed(*effect));
    EXPECT_FALSE(audio_->IsStreamed(*shortLoop));
    EXPECT_TRUE(audio_->IsPlaying(*effect));
    EXPECT_TRUE(audio_->IsPlaying(*music)) << "effects do not stop the music";

    AudioSource* next = Source("Sounds/long", true);
    Engine::Step(1.0 / 60);
    next->Play();
    EXPECT_TRUE(audio_->IsStreamed(*next));
    EXPECT_FALSE(audio_->IsPlaying(*music)) << "the next track takes the stream over";
    next->Stop();
    EXPECT_FALSE(audio_->IsPlaying(*next));
    Destroy(next->gameObject());
    Engine::Step(1.0 / 60);
    // The source that lost the stream must not count as streamed again once its successor is
    // destroyed.
    EXPECT_FALSE(audio_->IsStreamed(*music));
}

}  // namespace
