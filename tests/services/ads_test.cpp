/*
 * Drives the ad manager against a recording ad service: a test calls the manager, then plays the
 * SDK's part by firing events on the listener the manager registered, and checks cash, gems,
 * messages and whether the music is paused. The recording service goes in before a scene is
 * loaded, because the manager sets the SDK up while the scene comes up. A new run starts with 25
 * cash and 10 gems, and tests that loop over cases restart between them. The configuration parser
 * is tested apart, without a scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Assets.h"
#include "platform/Settings.h"
#include "services/AdsConfig.h"
#include "services/ServicesTestSupport.h"
#include "table/ButtonManager.h"

using engine::IAdListener;
using engine::Log;
using engine::Services;
using engine::Settings;

namespace {

// The SDK as the manager drives it: every request recorded, events sent by the test.
class FakeAds : public engine::IAdService {
public:
    std::vector<std::string> calls;
    std::string appKey;
    bool rewardedAvailable = true, interstitialReady = true;
    IAdListener* listener = nullptr;

    void SetListener(IAdListener* l) override { listener = l; }
    IAdListener* Listener() const override { return listener; }
    void SetClientSideCallbacks(bool) override { calls.push_back("clientSideCallbacks"); }
    void Init(const std::string& key) override {
        appKey = key;
        calls.push_back("init");
    }
    void ValidateIntegration() override { calls.push_back("validate"); }
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void ShowRewardedVideo(const std::string& p) override { calls.push_back("showRewarded " + p); }
    void LoadInterstitial() override { calls.push_back("loadInterstitial"); }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial(const std::string& p) override { calls.push_back("showInterstitial " + p); }
    bool IsOfferwallAvailable() const override { return true; }
    void ShowOfferwall(const std::string& p) override { calls.push_back("showOfferwall " + p); }
    void GetOfferwallCredits() override {}
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

class AdsTest : public ServicesTest {
protected:
    // Not owned: Services holds the object, and this pointer is how the tests reach it.
    FakeAds* ads = nullptr;
    void SetUp() override {
        ServicesTest::SetUp();
        auto fake = std::make_unique<FakeAds>();
        ads = fake.get();
        Services::SetAds(std::move(fake));
    }
    // A new run on a fresh store.
    static void Restart() {
        // The recording service stays installed through this, so its calls carry over from one
        // case to the next until a test clears them.
        Fresh();
        Settings::Close();
        Log::StartCapture();
    }
    static Admanager& Manager() { return *Admanager::Instance(); }
    static engine::AudioSource* Music() {
        return AudioController::Instance()->audioSources[AudioController::kMusicSource].get();
    }
};

TEST_F(AdsTest, StartsTheSdkWithTheConfiguredKeyAndLoadsAnInterstitial) {
    LoadLobby();
    const AdsConfig config = AdsConfig::Load();
    EXPECT_EQ(ads->appKey, config.appKey);
    EXPECT_EQ(config.appKey.size(), 9u);
    // Only the first four calls are compared, and in order, so the callback choice has to precede
    // init; calls after the fourth do not matter here.
    EXPECT_EQ((std::vector<std::string>(ads->calls.begin(), ads->calls.begin() + 4)),
              (std::vector<std::string>{"clientSideCallbacks", "init", "validate", "loadInterstitial"}));
    EXPECT_EQ(Manager().zoneBannerId, config.zoneBannerId);
    EXPECT_EQ(Manager()._androidGameId, config.androidGameId);
    EXPECT_EQ(ads->listener, &Manager());
    engine::Engine::ApplicationPause(true);
    engine::Engine::ApplicationPause(false);
    EXPECT_EQ(ads->Count("pause"), 1);
    EXPECT_EQ(ads->Count("resume"), 1);
    // The lobby's next load keeps the one manager and its listener.
    LoadScene("Lobby", lobby::BuildLobbyScene);
    Frames(2);
    EXPECT_EQ(ads->Count("init"), 1);
    EXPECT_EQ(ads->listener, &Manager());
}

// One request for a rewarded video. withRewards is the argument given to the manager: true asks it
// to pay the free credits, false leaves the reward to the caller, so paid stays 0. Cash counts 10
// credits as 0.1.
struct VideoCase {
    const char* name;
    int payer;
    bool withRewards;
    bool available;
    bool shown;
    bool paused;
    float paid;  // when the video completes
    const char* message;
};

TEST_F(AdsTest, TheVideoRequestFollowsThePayerFlagAndTheCallersReward) {
    const VideoCase cases[] = {
        {"non-payer, free credits", 0, true, true, true, true, 0.1f, "Rewarded 10 Credits."},
        {"non-payer, caller's reward", 0, false, true, true, true, 0, ""},
        {"payer, free credits: nothing at all", 1, true, true, false, false, 0, ""},
        {"payer, caller's reward: the video still plays", 1, false, true, true, true, 0, ""},
        {"no video available: the sound comes back at once", 0, true, false, false, false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Set after the restart, which gives a fresh store, and before the lobby loads, so the
        // flag is there when the manager comes up.
        Settings::SetInt("VIP_PLAYER", c.payer);
        ads->calls.clear();
        ads->rewardedAvailable = c.available;
        LoadLobby();
        ASSERT_TRUE(Music()->isPlaying());
        const float cash = Cash();
        Manager().ShowInterstitial(c.withRewards);
        EXPECT_EQ(ads->Count("showRewarded DefaultRewardedVideo"), c.shown ? 1 : 0);
        EXPECT_EQ(Music()->isPaused(), c.paused);
        EXPECT_TRUE(Log::Contains("Showing interstitial ad"));
        // The event names an amount of 1, yet the paying case adds 0.1: the sum is the manager's
        // own, and the event only tells it that the video was completed.
        if (c.shown) ads->listener->RewardedVideoAdRewardedEvent({"DefaultRewardedVideo", "Virtual Item", 1});
        // A tolerance is needed because 25.1 as a float minus 25 gives about 0.1000004, which is
        // outside the few steps of rounding that EXPECT_FLOAT_EQ allows.
        EXPECT_NEAR(Cash() - cash, c.paid, 1e-4);
        EXPECT_EQ(Message(), c.message);
        // A paid reward resumes the music; an unpaid video gives it back when it closes.
        EXPECT_EQ(Music()->isPaused(), c.paused && c.paid == 0);
        if (c.shown) ads->listener->RewardedVideoAdClosedEvent();
        EXPECT_FALSE(Music()->isPaused());
        // Whatever happened, the next completed video with rewards on pays again.
        EXPECT_TRUE(Manager().canGiveRewards);
    }
}

// canGiveRewards is one flag shared by the requests, not kept per video: the second request turns
// it off, the first reward event pays nothing and turns it back on, and the next event pays 0.1.
// So cash goes 25, 25, 25.1.
TEST_F(AdsTest, TheLastRequestBeforeTheVideoEndsDecidesWhetherItPays) {
    LoadLobby();
    Manager().ShowInterstitial(true);
    Manager().ShowInterstitial(false);  // a doubling offer asked before the first video ended
    ads->listener->RewardedVideoAdRewardedEvent({});
    EXPECT_FLOAT_EQ(Cash(), 25);
    ads->listener->RewardedVideoAdRewardedEvent({});
    EXPECT_FLOAT_EQ(Cash(), 25.1f);
}

// Without a lobby or table there is no message box to write to, and the reward still has to reach
// both the running cash and the saved value.
TEST_F(AdsTest, AVideoRewardWithNeitherLobbyNorTableIsStillPaid) {
    LoadScene("Bare", [] {
        BuildGameStateManager();
        BuildAudioController();
        BuildAdmanager();
    });
    Frames(1);
    Manager().ShowInterstitial(true);
    ads->listener->RewardedVideoAdRewardedEvent({});
    EXPECT_FLOAT_EQ(Cash(), 25.1f);
    EXPECT_FLOAT_EQ(Settings::GetFloat("gameCoins"), 25.1f);
}

TEST_F(AdsTest, TheInterstitialPausesTheAudioAndItsEventsResumeIt) {
    LoadLobby();
    ads->calls.clear();
    Manager().showAdInterstial();
    EXPECT_TRUE(Music()->isPaused());
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"showInterstitial DefaultInterstitial", "loadInterstitial"}));
    ads->listener->InterstitialAdClosedEvent();
    EXPECT_FALSE(Music()->isPaused());

    // Not ready: nothing shown, the next one still asked for; the failed load resumes.
    ads->interstitialReady = false;
    ads->calls.clear();
    Manager().showAdInterstial();
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"loadInterstitial"}));
    ads->listener->InterstitialAdLoadFailedEvent("No Fill");
    EXPECT_FALSE(Music()->isPaused());

    // While the manager is disabled its interstitial subscriptions are off.
    Manager().SetEnabled(false);
    // The service still reports no interstitial ready, so the pause checked below comes from the
    // request itself, not from an ad on show. With the subscription off, the closed event does not
    // undo it.
    Manager().showAdInterstial();
    ads->listener->InterstitialAdClosedEvent();
    EXPECT_TRUE(Music()->isPaused());
}

TEST_F(AdsTest, LeavingTheTableShowsAnInterstitialToNonPayersOnly) {
    for (const int payer : {0, 1}) {
        SCOPED_TRACE(payer);
        Restart();
        Settings::SetInt("VIP_PLAYER", payer);
        LoadLobby();
        ads->calls.clear();
        auto* bar = engine::GameObject::Create("controlBar")->AddComponent<ButtonManager>();
        bar->onLobbyPressed();
        EXPECT_EQ(ads->Count("showInterstitial DefaultInterstitial"), payer ? 0 : 1);
        Frames(1);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Lobby");
    }
}

// A report pays its "credits" entry when that reads as a whole number above 0. Readable values of
// 0 or below, such as -4, pay nothing and stay silent. A fraction, a word, a number as large as
// 99999999999 or a missing entry pays nothing and leaves a warning, even when "totalCredits" is
// there.
TEST_F(AdsTest, OfferwallReportsPayWholePositiveCreditsOnly) {
    struct Case {
        std::map<std::string, std::string> report;
        std::int64_t gems;
        const char* message;
        bool warned;
    };
    const Case cases[] = {
        {{{"credits", "25"}, {"totalCredits", "25"}}, 25, "Rewarded 25 Gems.", false},
        {{{"credits", "1"}}, 1, "Rewarded 1 Gems.", false},
        {{{"credits", "0"}}, 0, "", false},
        {{{"credits", "-4"}}, 0, "", false},
        {{{"credits", "2.5"}}, 0, "", true},
        {{{"credits", "lots"}}, 0, "", true},
        {{{"credits", "99999999999"}}, 0, "", true},
        {{{"totalCredits", "7"}}, 0, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report.begin()->second);
        Restart();
        LoadLobby();
        Manager().ShowOfferwall();
        EXPECT_EQ(ads->Count("showOfferwall DefaultOfferwall"), 1);
        // Also keeps the next case's count of offerwall requests at 1, since the list outlives a
        // restart.
        ads->calls.clear();
        ads->listener->OfferwallAdCreditedEvent(c.report);
        EXPECT_EQ(Gems() - 10, c.gems);
        EXPECT_EQ(Message(), c.message);
        bool warned = false;
        for (auto& l : Log::Captured()) warned |= l.text.rfind("Ads: offerwall credits \"", 0) == 0;
        EXPECT_EQ(warned, c.warned);
    }
}

TEST_F(AdsTest, NativePluginCallbacksPayAsTheirTextsSay) {
    LoadLobby();
    // The boolean decides: the first call is only logged, and the second pays 0.1 for the amount
    // of 10.
    Manager().ZoneRewarded("zone", false, "coins", 10);
    EXPECT_FLOAT_EQ(Cash(), 25);
    EXPECT_TRUE(Log::Contains("OnRewardGranted"));
    Manager().ZoneRewarded("zone", true, "coins", 10);
    EXPECT_FLOAT_EQ(Cash(), 25.1f);

    // REWARDAPPROVED pays whatever the flag says; other reward texts only log.
    Manager().canGiveRewards = false;
    Manager().onAdEventReceived("REWARDPENDING");
    EXPECT_FLOAT_EQ(Cash(), 25.1f);
    Manager().onAdEventReceived("REWARDAPPROVED");
    EXPECT_FLOAT_EQ(Cash(), 25.2f);
    EXPECT_TRUE(Log::Contains("REWARDAPPROVEDREWARDAPPROVED"));

    // A load report resumes the audio only while a preload is marked.
    AudioController::Instance()->PauseAllAudios();
    Manager().onAdEventReceived("LOADED");
    EXPECT_TRUE(Music()->isPaused());
    Manager().IsPreloadingRewardedVideo = true;
    // LOADFAILED counts as a load report too: it resumes the audio and clears the mark, so a later
    // report leaves the audio alone until a preload is marked again.
    Manager().onAdEventReceived("LOADFAILED");
    EXPECT_FALSE(Music()->isPaused());
    EXPECT_FALSE(Manager().IsPreloadingRewardedVideo);
}

TEST(AdsConfigTest, RefusesAConfigurationItCannotUse) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text breaks one rule and must come back with exactly this message. The key rule takes
    // nine characters: the fourth case has uppercase letters, the fifth has only eight characters.
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"androidGameId": "4718203"})", "\"appKey\" is missing"},
        {R"({"appKey": 12345678})", "\"appKey\" is not a string"},
        {R"({"appKey": "B7D41F0E9"})", "\"appKey\" is not 9 digits and lowercase letters"},
        {R"({"appKey": "b7d41f0e"})", "\"appKey\" is not 9 digits and lowercase letters"},
        {R"({"appKey": "b7d41f0e9", "zoneIds": ["only one"]})", "\"zoneIds\" is not a list of two strings"},
        {R"({"appKey": "b7d41f0e9", "placements": {"offerwall": 3}})", "\"offerwall\" is not a string"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AdsConfig::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string error;
    // The key alone is enough for a usable configuration; a rewarded video placement left out
    // falls back to its default name.
    const auto ok = AdsConfig::Parse(R"({"appKey": "b7d41f0e9"})", error);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->rewardedVideoPlacement, "DefaultRewardedVideo");

    engine::Log::StartCapture();
    EXPECT_EQ(AdsConfig::Load("no_such_ads").appKey, "");
    EXPECT_TRUE(engine::Log::Contains("Ads: configuration \"no_such_ads\" not found; ads start without an app key"));
    engine::Log::StopCapture();
}

}  // namespace
