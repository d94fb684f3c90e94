#include <gtest/gtest.h>

#include "services/ServicesTestSupport.h"

using engine::Engine;
using engine::Log;
using engine::StandInControls;

namespace {

// In a window the stand-ins wait for the player: a dialog for purchases and
// overlays with a countdown and a close control for the ads.
class OverlayTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        StandInControls::Get().interactive = true;
        LoadLobby();
    }
    // A tap that only lands when nothing covers the control.
    static void TapOnTop(const std::string& path) {
        auto* g = Find(path);
        ASSERT_NE(g, nullptr) << path;
        ASSERT_EQ(Engine::Raycast(g->WorldRect().Center()), g) << path << " is covered";
        Tap(path);
    }
    static void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(OverlayTest, APurchaseAsksBuyOrCancelWithThePriceFromTheCode) {
    Tap("storeButton[0]");
    TapOnTop("store/productButton[0]");
    Seconds(0.8);
    ASSERT_NE(Find("standInPurchase"), nullptr);
    EXPECT_EQ(TextOf("standInPurchaseTitle"), "Buy com.quillmark.amberdraw.0199 for $1.99?");
    // The dialog lies over the store; nothing is paid while it waits.
    ASSERT_NE(Engine::Raycast(Find("store/productButton[1]")->WorldRect().Center()), Find("store/productButton[1]"));
    Seconds(5);
    EXPECT_FLOAT_EQ(Cash(), 25);
    TapOnTop("standInPurchaseCloseButton");
    Frames(2);
    EXPECT_EQ(Find("standInPurchase"), nullptr);
    EXPECT_TRUE(Log::Contains(
        "OnPurchaseFailed: FAIL. Product: 'com.quillmark.amberdraw.0199', PurchaseFailureReason: UserCancelled"));
    EXPECT_FLOAT_EQ(Cash(), 25);

    TapOnTop("store/packButton");
    TapOnTop("store/productButton[14]");
    Seconds(0.8);
    TapOnTop("standInPurchaseConfirmButton");
    Frames(2);
    EXPECT_EQ(Gems(), 2510);
    EXPECT_FLOAT_EQ(Cash(), 3025);
    EXPECT_EQ(Message(), "Received 2500 Gems, & 300000 Coins.");
}

TEST_F(OverlayTest, ARewardedVideoClosedEarlyPaysNothingAndOneWatchedToTheEndPays) {
    Admanager::Instance()->ShowInterstitial(true);
    Frames(1);
    ASSERT_NE(Find("standInRewardedVideo"), nullptr);
    EXPECT_EQ(TextOf("standInRewardedVideoCountdown"), "Ends in 5 s");
    Seconds(2.5);
    EXPECT_EQ(TextOf("standInRewardedVideoCountdown"), "Ends in 3 s");
    TapOnTop("standInRewardedVideoCloseButton");
    Frames(2);
    EXPECT_EQ(Find("standInRewardedVideo"), nullptr);
    EXPECT_FLOAT_EQ(Cash(), 25);

    Admanager::Instance()->ShowInterstitial(true);
    Seconds(4.9);
    EXPECT_FLOAT_EQ(Cash(), 25);
    Seconds(0.2);
    EXPECT_EQ(Find("standInRewardedVideo"), nullptr);
    EXPECT_NEAR(Cash(), 25.1f, 1e-4);
    EXPECT_EQ(Message(), "Rewarded 10 Credits.");
}

TEST_F(OverlayTest, TheOfferwallCreditsOnlyWhenItsOfferIsFinished) {
    Tap("storeButton[2]");
    TapOnTop("store/freeGemsButton");
    Frames(1);
    EXPECT_EQ(TextOf("standInOfferwallTitle"), "Finish the offer to earn 25 gems");
    TapOnTop("standInOfferwallCloseButton");
    Frames(2);
    EXPECT_EQ(Gems(), 10);
    TapOnTop("store/freeGemsButton");
    Seconds(5.1);
    EXPECT_EQ(Gems(), 35);
    EXPECT_EQ(Message(), "Rewarded 25 Gems.");
}

TEST_F(OverlayTest, AnInterstitialOverlayOutlivesASceneLoadAndGoesOnItsCloseControl) {
    Frames(1);  // the first interstitial has loaded
    auto* music = AudioController::Instance()->audioSources[AudioController::kMusicSource].get();
    Admanager::Instance()->showAdInterstial();
    EXPECT_TRUE(music->isPaused());
    Frames(1);
    ASSERT_NE(Find("standInInterstitial"), nullptr);
    // The SDK's show-succeeded event resumes the game's audio under the overlay.
    EXPECT_FALSE(music->isPaused());
    LoadScene("Lobby", lobby::BuildLobbyScene);
    Frames(1);
    ASSERT_NE(Find("standInInterstitial"), nullptr);
    TapOnTop("standInInterstitialCloseButton");
    Frames(2);
    EXPECT_EQ(Find("standInInterstitial"), nullptr);
    EXPECT_FALSE(music->isPaused());
    // The next one was asked for when this one was shown.
    Admanager::Instance()->showAdInterstial();
    Frames(1);
    EXPECT_NE(Find("standInInterstitial"), nullptr);
}

}  // namespace
