#pragma once
#include <map>
#include <string>

#include "platform/GameObject.h"
#include "platform/Services.h"

// The one gateway to advertising: rewarded video (paying 10 credits unless the
// caller pays its own reward), interstitials, the offerwall (credits become
// gems), and audio paused around the ads. Paying players get no free-credit
// video. One instance for the whole run.
class Admanager : public engine::Component, public engine::IAdListener {
public:
    bool IsPreloadingRewardedVideo = false;
    static engine::Handle<Admanager> _instance;
    std::string _androidGameId;
    std::string _iOsGameId;
    bool _testMode = true;
    bool _enablePerPlacementMode = true;
    std::string _gameId;
    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";
    std::string _adUnitId;
    std::string _androidRewardAdUnitId = "Rewarded_Android";
    std::string _iOsRewardAdUnitId = "Rewarded_iOS";
    std::string _adRewardUnitId;
    std::string bannerAndroidid = "Banner_Android";
    std::string bannerIosid = "Banner_iOS";
    std::string bannerID;
    std::string zoneBannerId;
    std::string zoneInterstitialId;
    bool canGiveRewards = true;

    // Settings of the operator's accounts, from the "ads" asset.
    std::string appKey;
    std::string rewardedVideoPlacement, interstitialPlacement, offerwallPlacement;

    static Admanager* Instance() { return _instance.get(); }

    // ---- requests ----
    void ShowInterstitial(bool withRewards);
    void PreloadOrShowRewardedInterstitial();
    void showAdInterstial();
    void ShowOfferwall();
    void ShowBanner();
    void RequestBanner() {}
    void HideBanner() {}
    void showSecondaryInterstitial() {}
    void PreloadVideo() {}
    void Log(const std::string& message);
    void InitializeAds();
    void provideRewards();

    // ---- the mediation SDK's events ----
    void RewardedVideoAdOpenedEvent() override {}
    void RewardedVideoAdClickedEvent(const engine::AdPlacement&) override {}
    void RewardedVideoAdClickedEvent() {}
    void RewardedVideoAdClosedEvent() override;
    void RewardedVideoAvailabilityChangedEvent(bool) override {}
    void RewardedVideoAdStartedEvent() override {}
    void RewardedVideoAdEndedEvent() override {}
    void RewardedVideoAdRewardedEvent(const engine::AdPlacement& placement) override;
    void RewardedVideoAdShowFailedEvent(const std::string& error) override;
    void InterstitialAdReadyEvent() override {}
    void InterstitialAdLoadFailedEvent(const std::string& error) override;
    void InterstitialAdShowSucceededEvent() override;
    void InterstitialAdShowFailedEvent(const std::string& error) override;
    void InterstitialAdClickedEvent() override;
    void InterstitialAdOpenedEvent() override {}
    void InterstitialAdClosedEvent() override;
    void OfferwallClosedEvent() override {}
    void OfferwallOpenedEvent() override {}
    void OfferwallShowFailedEvent(const std::string&) override {}
    void OfferwallAdCreditedEvent(const std::map<std::string, std::string>& report) override;
    void GetOfferwallCreditsFailedEvent(const std::string&) override {}
    void OfferwallAvailableEvent(bool) override {}

    // ---- callbacks other networks' native plug-ins may call by name ----
    void ZoneRewarded(const std::string& zoneId, bool success, const std::string& name, int amount);
    void onAdEventReceived(const std::string& ev);
    void OnInitializationComplete();
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void OnAdLoaded(const std::string&) {}
    void OnShowStart(const std::string& adUnitId);
    void OnShowClick(const std::string& adUnitId);
    void OnAdReady(const std::string& placementId);
    void OnAdError(const std::string& message);
    void OnAdStart(const std::string& placementId);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    bool Live() const { return _instance.get() == this; }
    void PayVideoReward();
    // The SDK delivers to one listener; these stand for the two groups of subscriptions.
    bool rewardedSubscribed_ = false;
    bool interstitialSubscribed_ = false;
    std::string firstZoneId_;
    // The audio paused for a rewarded video that has not yet given it back.
    bool videoHoldsAudio_ = false;
    void ReleaseVideoAudio();
};

// The persistent "Admanager" object.
engine::GameObject* BuildAdmanager();
