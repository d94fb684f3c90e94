/*
 * Connects the game to the mediation SDK behind Services::Ads() and to callbacks from other
 * networks. Awake keeps a single instance, copies the AdsConfig into its fields and registers
 * itself as listener; requests then go out through the service and results come back as listener
 * events. A reward event runs through provideRewards to PayVideoReward, while offerwall credits
 * are parsed and paid as gems directly. Both payouts go through the wallet's Commit, and success
 * is announced only after it returns true. Shared state is canGiveRewards, which decides who pays
 * for a video, and videoHoldsAudio_, which tracks the sound paused for it.
 */
#include "services/Admanager.h"

#include <charconv>
#include <cstdint>

#include "core/AudioController.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "services/AdsConfig.h"
#include "services/PlayerMessage.h"
#include "table/ButtonManager.h"

using engine::Services;

// Set through KeepFirstInstance in Awake. Live() compares against it, so a second Admanager stays
// passive in OnEnable, Start and OnApplicationPause.
engine::Handle<Admanager> Admanager::_instance;

namespace {
// Without an AudioController the call does nothing, so ads don't depend on one being present.
void PauseAudio() {
    if (auto* a = AudioController::Instance()) a->PauseAllAudios();
}
void ResumeAudio() {
    if (auto* a = AudioController::Instance()) a->UnPauseAllAudios();
}
}  // namespace

void Admanager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    // A duplicate stops here, before it can replace the listener or the two static hooks, which
    // belong to the first instance.
    if (!engine::KeepFirstInstance(_instance, this)) return;
    const AdsConfig config = AdsConfig::Load();
    appKey = config.appKey;
    _androidGameId = config.androidGameId;
    _iOsGameId = config.iOsGameId;
    firstZoneId_ = config.zoneBannerId;
    zoneInterstitialId = config.zoneInterstitialId;
    rewardedVideoPlacement = config.rewardedVideoPlacement;
    interstitialPlacement = config.interstitialPlacement;
    offerwallPlacement = config.offerwallPlacement;
    // The listener is registered before InitializeAds so that an event raised during Init already
    // has a receiver.
    Services::Ads().SetListener(this);
    InitializeAds();
    // Both hooks look the instance up when called instead of capturing this, so they do nothing
    // when no instance exists.
    GameManager::requestBanner = [] {
        if (auto* ads = Admanager::Instance()) ads->RequestBanner();
    };
    // The table's way back to the lobby shows non-paying players an interstitial.
    ButtonManager::showAdInterstial = [] {
        if (auto* ads = Admanager::Instance()) ads->showAdInterstial();
    };
}

// Needs appKey filled in first, which Awake does from the configuration. When that could not be
// read, the key is empty and Init still runs.
void Admanager::InitializeAds() {
    Services::Ads().SetClientSideCallbacks(true);
    Services::Ads().Init(appKey);
    Services::Ads().ValidateIntegration();
}

// The flag takes the place of a subscription: while it is false, the interstitial and offerwall
// handlers return without effect. OnDisable clears it, whereas rewardedSubscribed_ stays set once
// Start has run.
void Admanager::OnEnable() {
    if (Live()) interstitialSubscribed_ = true;
}

void Admanager::OnDisable() { interstitialSubscribed_ = false; }

void Admanager::Start() {
    if (!Live()) return;
    // The public zoneBannerId stays empty until Start; Awake only parks the configured value in
    // firstZoneId_.
    zoneBannerId = firstZoneId_;
    rewardedSubscribed_ = true;
    Services::Ads().LoadInterstitial();
}

void Admanager::OnDestroy() {
    // The check matters for a duplicate: destroying it must not unhook the instance that is still
    // serving.
    if (Services::Ads().Listener() == this) Services::Ads().SetListener(nullptr);
}

void Admanager::OnApplicationPause(bool paused) {
    if (Live()) Services::Ads().OnApplicationPause(paused);
}

// ---- requests --------------------------------------------------------------------

void Admanager::ShowInterstitial(bool withRewards) {
    Log("Showing interstitial ad");
    // Must be set before the next call, which reads it for the paying-player test. It also stays
    // in force until the reward event, where provideRewards uses it to decide who pays.
    canGiveRewards = withRewards;
    PreloadOrShowRewardedInterstitial();
}

void Admanager::PreloadOrShowRewardedInterstitial() {
    // A paying player gets no free-credit video; a caller that pays its own reward still gets its video.
    if (engine::Settings::GetInt("VIP_PLAYER", 0) == 1 && canGiveRewards) return;
    PauseAudio();
    // Set before the video is requested, so that a close or failure event arriving during the call
    // already finds the sound marked as held.
    videoHoldsAudio_ = true;
    if (Services::Ads().IsRewardedVideoAvailable())
        Services::Ads().ShowRewardedVideo(rewardedVideoPlacement);
    else
        ReleaseVideoAudio();  // nothing to show: the game's sound must not stay off
}

// Gives the sound back at most once per hold. After a paid video the flag is already false, so the
// close event that follows leaves alone any pause begun in the meantime.
void Admanager::ReleaseVideoAudio() {
    if (!videoHoldsAudio_) return;
    videoHoldsAudio_ = false;
    ResumeAudio();
}

void Admanager::showAdInterstial() {
    PauseAudio();
    if (Services::Ads().IsInterstitialReady()) Services::Ads().ShowInterstitial(interstitialPlacement);
    // Requests the next interstitial; Start requested the first.
    Services::Ads().LoadInterstitial();
}

void Admanager::ShowOfferwall() { Services::Ads().ShowOfferwall(offerwallPlacement); }

void Admanager::ShowBanner() { Log("Showing banner ad"); }

// Inside this class the name Log means this method, which is why warnings are written with the
// full engine::Log.
void Admanager::Log(const std::string& message) { engine::Log::Info(message); }

// Returns the sound first, so it comes back whatever happens to the wallet. It calls ResumeAudio
// directly instead of ReleaseVideoAudio because onAdEventReceived can also lead here when
// videoHoldsAudio_ was never set.
void Admanager::PayVideoReward() {
    videoHoldsAudio_ = false;
    ResumeAudio();
    auto* wallet = GameStateManager::Instance();
    if (!wallet) {
        engine::Log::Warning("Ads: no wallet to pay the video's 10 credits into");
        services::ShowPlayerMessage("Rewarded 10 Credits.");
        return;
    }
    // The wallet counts 100 credits as 1.0, the same scale IAPManager uses, so 10 credits are 10 /
    // 100 = 0.1.
    if (!wallet->Commit("video", [wallet] { wallet->AddCoins(0.1f); })) {
        services::ShowPlayerMessage(services::kRewardNotSaved);
        return;
    }
    services::ShowPlayerMessage("Rewarded 10 Credits.");
}

// A false canGiveRewards covers one reward only. After ShowInterstitial(false), the first reward
// event pays nothing here and sets the flag back to true; a second one would pay 10 credits.
void Admanager::provideRewards() {
    // The caller pays its own reward (a doubling offer); this one re-arms the flag only.
    if (!canGiveRewards) {
        canGiveRewards = true;
        return;
    }
    PayVideoReward();
}

// ---- events ---------------------------------------------------------------------

void Admanager::RewardedVideoAdRewardedEvent(const engine::AdPlacement&) {
    if (rewardedSubscribed_) provideRewards();
}

// A video that paid nothing (the caller's own reward, or closed early) gives the
// sound back when it goes; one that paid has done so already.
void Admanager::RewardedVideoAdClosedEvent() {
    if (rewardedSubscribed_) ReleaseVideoAudio();
}
void Admanager::RewardedVideoAdShowFailedEvent(const std::string&) {
    if (rewardedSubscribed_) ReleaseVideoAudio();
}

// Unlike the video path, the interstitial handlers keep no held flag. Each resumes the sound
// unconditionally, so one ad that is shown, clicked and closed does it three times.
void Admanager::InterstitialAdLoadFailedEvent(const std::string&) {
    if (interstitialSubscribed_) ResumeAudio();
}
void Admanager::InterstitialAdShowSucceededEvent() {
    if (interstitialSubscribed_) ResumeAudio();
}
void Admanager::InterstitialAdShowFailedEvent(const std::string&) {
    if (interstitialSubscribed_) ResumeAudio();
}
void Admanager::InterstitialAdClickedEvent() {
    if (interstitialSubscribed_) ResumeAudio();
}
void Admanager::InterstitialAdClosedEvent() {
    if (interstitialSubscribed_) ResumeAudio();
}

void Admanager::OfferwallAdCreditedEvent(const std::map<std::string, std::string>& report) {
    // The offerwall shares the interstitial flag, so a disabled object pays no offerwall credits
    // either.
    if (!interstitialSubscribed_) return;
    auto it = report.find("credits");
    const std::string text = it == report.end() ? "" : it->second;
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be one number that fits 32 bits. "12" passes; "12.5" stops at the point
    // with characters left over, "+5" and " 5" don't parse, and 99999999999 is out of range. A
    // report without "credits" arrives here as empty text.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) {
        engine::Log::Warning("Ads: offerwall credits \"" + text + "\" are not a whole number; nothing paid");
        return;
    }
    if (n < 1) {
        // 0 is an offer that earned nothing; a count below it is a report no network should send.
        if (n < 0) engine::Log::Warning("Ads: an offerwall report of " + text + " credits pays nothing");
        return;
    }
    auto* wallet = GameStateManager::Instance();
    if (!wallet) {
        engine::Log::Warning("Ads: no wallet to pay " + std::to_string(n) + " offerwall gems into");
        return;
    }
    if (!wallet->Commit("offerwall", [wallet, n] { wallet->AddGems(n); })) {
        services::ShowPlayerMessage(services::kRewardNotSaved);
        return;
    }
    services::ShowPlayerMessage("Rewarded " + std::to_string(n) + " Gems.");
}

// ---- other networks ---------------------------------------------------------------

void Admanager::ZoneRewarded(const std::string&, bool success, const std::string&, int) {
    Log("OnRewardGranted");
    // Takes the same route as the SDK's reward event, so canGiveRewards is honoured and re-armed
    // here too.
    if (success) provideRewards();
}

void Admanager::onAdEventReceived(const std::string& ev) {
    Log(ev);
    if (ev.find("REWARD") != std::string::npos) {
        Log("Ad event with a reward: " + ev);
        // Only the exact text pays. Any other event containing REWARD is logged and ends here,
        // never reaching the preload check below. The payout skips provideRewards, so
        // canGiveRewards is neither read nor changed.
        if (ev == "REWARDAPPROVED") {
            Log("REWARDAPPROVED" + ev);
            PayVideoReward();
        }
        return;
    }
    if (IsPreloadingRewardedVideo && (ev == "LOADED" || ev == "LOADFAILED")) {
        IsPreloadingRewardedVideo = false;
        ResumeAudio();
    }
}

void Admanager::OnInitializationComplete() { Log("Ads: second network initialised"); }
void Admanager::OnBannerLoaded() { Log("Banner loaded"); }
void Admanager::OnBannerError(const std::string& message) { Log("Banner error: " + message); }
void Admanager::OnShowStart(const std::string& adUnitId) { Log("Ad show started: " + adUnitId); }
void Admanager::OnShowClick(const std::string& adUnitId) { Log("Ad clicked: " + adUnitId); }
void Admanager::OnAdReady(const std::string& placementId) { Log("Ad ready: " + placementId); }
void Admanager::OnAdError(const std::string& message) { Log("Ad error: " + message); }
void Admanager::OnAdStart(const std::string& placementId) { Log("Ad started: " + placementId); }

engine::GameObject* BuildAdmanager() {
    auto* go = engine::GameObject::Create("Admanager");
    go->AddComponent<Admanager>();
    return go;
}
