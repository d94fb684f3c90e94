#pragma once
#include <optional>
#include <string>

// The operator's ad accounts: the mediation app key, the other networks'
// identifiers and the placement names. Read from the asset "ads" (ads.json).
struct AdsConfig {
    std::string appKey;
    std::string androidGameId;
    std::string iOsGameId;
    std::string zoneBannerId;
    std::string zoneInterstitialId;
    std::string rewardedVideoPlacement = "DefaultRewardedVideo";
    std::string interstitialPlacement = "DefaultInterstitial";
    std::string offerwallPlacement = "DefaultOfferwall";

    // Empty with the reason in error when the text is not a usable configuration.
    static std::optional<AdsConfig> Parse(const std::string& text, std::string& error);
    // The asset, or an empty configuration and an error line when it is missing or refused.
    static AdsConfig Load(const std::string& assetPath = "ads");
};
