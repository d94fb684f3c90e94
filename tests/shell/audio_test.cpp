/*
 * Exercises the audio service as it is built in a splash scene: music on source 5, effects on a
 * source chosen by number, and pause and mute across all six. The tests read the sources' clip,
 * volume, loop and playing state directly after each call. Frames are run only where sound has to
 * end or a destroyed object has to go.
 */
#include <gtest/gtest.h>

#include "core/AudioController.h"
#include "core/CoreTestSupport.h"

namespace {
class AudioTest : public GameTest {
protected:
    AudioController* audio = nullptr;
    void SetUp() override {
        GameTest::SetUp();
        LoadScene("Splash", [] { BuildAudioController(); });
        audio = AudioController::Instance();
        ASSERT_NE(audio, nullptr);
    }
    // at() throws on a bad index, so a missing source fails the test instead of reading past the
    // list.
    engine::AudioSource& Src(int i) { return *audio->audioSources.at(i); }
};
}  // namespace

TEST_F(AudioTest, TheServiceHasSixSourcesOnItsPersistentObject) {
    ASSERT_EQ(audio->audioSources.size(), 6u);
    EXPECT_EQ(audio->gameObject()->name, "AudioController");
    auto* first = engine::Engine::Find("AudioController")->GetComponent<engine::AudioSource>();
    EXPECT_EQ(first, &Src(0));
    // The new scene builds no audio service of its own, so an unchanged instance shows that the
    // first one outlived the scene change.
    LoadScene("Lobby", [] {});
    EXPECT_EQ(AudioController::Instance(), audio);
}

TEST_F(AudioTest, MusicLoopsOnSourceFiveAtFullVolumeExceptBGM) {
    const struct {
        const char* track;
        float volume;
    } cases[] = {{"BGM", 0.5f}, {"Beach", 1.0f}, {"lobby_music2", 1.0f}};
    for (const auto& c : cases) {
        audio->PlayLobbyMusic(c.track);
        EXPECT_EQ(Src(5).clip, std::string("Sounds/") + c.track);
        EXPECT_FLOAT_EQ(Src(5).volume, c.volume) << c.track;
        EXPECT_TRUE(Src(5).loop);
        EXPECT_TRUE(Src(5).isPlaying());
    }
    // Two seconds on, the track must still be sounding.
    Frames(120);
    EXPECT_TRUE(Src(5).isPlaying());
    audio->StopLobbyMusic();
    EXPECT_FALSE(Src(5).isPlaying());
}

// Unlike a missing effect, a missing track clears the clip, stops the earlier music and logs
// nothing.
TEST_F(AudioTest, AMissingTrackLeavesTheMusicSourceSilentWithoutAMessage) {
    audio->PlayLobbyMusic("Beach");
    audio->PlayLobbyMusic("NoSuchTrack");
    EXPECT_EQ(Src(5).clip, "");
    EXPECT_FALSE(Src(5).isPlaying());
    EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(AudioTest, EffectsPlayOnTheNamedSourceWithoutLooping) {
    // The loop flag is set beforehand, so the test fails if playSfx leaves it alone.
    Src(1).loop = true;
    audio->playSfx("tap", 1);
    EXPECT_EQ(Src(1).clip, "Sounds/tap");
    EXPECT_FALSE(Src(1).loop);
    EXPECT_TRUE(Src(1).isPlaying());
    audio->playSfx("hold", 2);
    EXPECT_EQ(Src(2).clip, "Sounds/hold");
    EXPECT_EQ(Src(1).clip, "Sounds/tap");
}

TEST_F(AudioTest, AMissingEffectIsLoggedOnceAndChangesNothing) {
    audio->playSfx("tap", 1);
    audio->playSfx("missing_sound", 1);
    // The whole log is compared, so the valid tap before it must not have logged anything either.
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Audio clip not found : Sounds/missing_sound"}));
    EXPECT_EQ(Src(1).clip, "Sounds/tap");
}

TEST_F(AudioTest, ASourceThatDoesNotExistIsReportedInsteadOfReached) {
    // The six sources are numbered 0 to 5.
    audio->playSfx("tap", 9);
    EXPECT_EQ(LogCount("Audio source 9 does not exist"), 1);
}

TEST_F(AudioTest, PauseThenUnpauseRestartsEverySourceThatHasASound) {
    audio->playSfx("tap", 1);
    audio->PlayLobbyMusic("Beach");
    Frames(120);  // the tap has long finished
    ASSERT_FALSE(Src(1).isPlaying());
    audio->PauseAllAudios();
    EXPECT_TRUE(Src(5).isPaused());
    audio->UnPauseAllAudios();
    // Source 1 was not playing when the pause came, yet it starts again: having a clip is what
    // counts, not having been paused.
    EXPECT_TRUE(Src(1).isPlaying());
    EXPECT_TRUE(Src(5).isPlaying());
    EXPECT_FALSE(Src(5).isPaused());
    EXPECT_FALSE(Src(0).isPlaying());  // no sound, nothing to start
}

TEST_F(AudioTest, MuteAndUnmuteEverySource) {
    audio->MuteAllAudio();
    for (auto& s : audio->audioSources) EXPECT_TRUE(s->mute);
    audio->UnMuteAllAudio();
    for (auto& s : audio->audioSources) EXPECT_FALSE(s->mute);
}

TEST_F(AudioTest, ALaterServiceDestroysItselfAndTheFirstKeepsPlaying) {
    audio->PlayLobbyMusic("Beach");
    LoadScene("Lobby", [] { BuildAudioController(); });
    // Gives the second service a frame in which to be removed before the roots are counted.
    Frames(1);
    EXPECT_EQ(AudioController::Instance(), audio);
    EXPECT_TRUE(Src(5).isPlaying());
    int services = 0;
    for (auto* root : engine::Engine::AllRoots()) services += root->GetComponent<AudioController>() != nullptr;
    EXPECT_EQ(services, 1);
}
