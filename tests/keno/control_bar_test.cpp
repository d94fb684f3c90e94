// The table's control bar and card sounds: the rotation of the flip sound over
// three sources, the diagnostic hand, and the deal button during auto-play.
#include "KenoTestSupport.h"
#include "table/AudioManager.h"

namespace {

// Which source each start went to.
class SourceRecorder : public RecordingAudio {
public:
    std::vector<const engine::AudioSource*> sources;
    void Play(engine::AudioSource& s) override {
        RecordingAudio::Play(s);
        sources.push_back(&s);
    }
};

TEST_F(KenoTest, CardFlipsRotateOverSourcesTwoToFour) {
    SourceRecorder audio;
    engine::SetAudioBackend(&audio);
    Open();
    auto* sounds = AudioController::Instance();
    audio.sources.clear();
    for (int flip = 0; flip < 7; ++flip) EventManager::Animation::OnOneCardDrawAnimated.Raise();
    std::vector<int> used;
    for (const auto* s : audio.sources)
        for (int i = 0; i < static_cast<int>(sounds->audioSources.size()); ++i)
            if (sounds->audioSources[static_cast<std::size_t>(i)].get() == s) used.push_back(i);
    EXPECT_EQ(used, (std::vector<int>{2, 3, 4, 2, 3, 4, 2}));
    EXPECT_EQ(T().gameObject()->GetComponent<AudioManager>()->index, 3) << "the next flip goes to source 3";
}

struct DiagnosticCase {
    CurrentGameType variant;
    const char* result;
};

class DiagnosticHandTest : public KenoTest, public ::testing::WithParamInterface<DiagnosticCase> {};

// 2-6-9-9-2 is two pairs, or four of a kind where deuces are wild: the log lines
// and the variant the wallet holds (the evaluator's own tests classify the hand
// under every variant).
TEST_P(DiagnosticHandTest, LogsTheHandUnderTheCurrentVariant) {
    Open();
    GameStateManager::Instance()->gameType = GetParam().variant;
    (T().gameObject()->GetComponent<ButtonManager>()->TEST)();  // in parentheses, past the TEST macro
    EXPECT_TRUE(engine::Log::Contains("###CHECKING COMBINATION###"));
    EXPECT_TRUE(engine::Log::Contains(std::string("Result: ") + GetParam().result));
}

INSTANTIATE_TEST_SUITE_P(Variants, DiagnosticHandTest,
                         ::testing::Values(DiagnosticCase{CurrentGameType::kJacksOrBetter, "TWOPAIR"},
                                           DiagnosticCase{CurrentGameType::kDeucesWild, "FOUROFAKIND"}));

// Armed auto-play: the deal button stops it and still deals (here the round is
// already running, so the deal finds the table busy and the round plays out).
TEST_F(KenoTest, TheDealButtonStopsArmedAutoPlayAndStillDeals) {
    Open();
    int deals = 0;
    EventManager::Input::OnDealButtonPressed.Register(&deals, [&deals] { ++deals; });
    T().StartAutoSpin();
    T().UpdateAutoSpin();  // the release of the long press
    Run(0.6);
    ASSERT_TRUE(T().autoSpinBegin);
    deals = 0;
    Deal();
    EventManager::Input::OnDealButtonPressed.Remove(&deals);
    EXPECT_EQ(deals, 1);
    EXPECT_FALSE(T().isAutoSpin);
    EXPECT_EQ(TextOf("spinActivetext"), "HOLD FOR AUTO");
    ASSERT_TRUE(RunToSettlement());
    Run(3);
    EXPECT_TRUE(Rounds().isGameReadyToStart) << "no auto round after the cancel";
}

}  // namespace
