/*
 * Turns the ads asset into an AdsConfig, accepting it whole or not at all. Load reads the text and
 * hands it to Parse, which checks each field through String and stops at the first problem with a
 * reason in error. On failure Load logs that reason and returns a default configuration, so the
 * caller always has something to start with.
 */
#include "services/AdsConfig.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/Assets.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace {
using json = nlohmann::json;

// The explicit ranges keep the test independent of locale and shut out capitals: "abc123xyz"
// passes, "Abc123xyz" does not.
bool IsAppKey(const std::string& s) {
    return s.size() == 9 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// A missing optional key counts as success and leaves out untouched, which is how the default
// placement names survive. error is written only when the result is false.
bool String(const json& j, const char* key, std::string& out, std::string& error, bool required) {
    if (!j.contains(key)) {
        if (required) error = std::string("\"") + key + "\" is missing";
        return !required;
    }
    if (!j[key].is_string()) {
        error = std::string("\"") + key + "\" is not a string";
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}
}  // namespace

std::optional<AdsConfig> AdsConfig::Parse(const std::string& text, std::string& error) {
    // Text that doesn't parse becomes a null value, so it fails the object test below with the
    // same message as a list or a number.
    const json j = engine::ParseJson(text).value_or(json());
    if (!j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    AdsConfig c;
    if (!String(j, "appKey", c.appKey, error, true) || !String(j, "androidGameId", c.androidGameId, error, false) ||
        !String(j, "iOsGameId", c.iOsGameId, error, false))
        return std::nullopt;
    if (!IsAppKey(c.appKey)) {
        error = "\"appKey\" is not 9 digits and lowercase letters";
        return std::nullopt;
    }
    if (j.contains("zoneIds")) {
        const json& z = j["zoneIds"];
        // The order carries the meaning: banner first, interstitial second. The size is tested
        // before either element is read.
        if (!z.is_array() || z.size() != 2 || !z[0].is_string() || !z[1].is_string()) {
            error = "\"zoneIds\" is not a list of two strings";
            return std::nullopt;
        }
        c.zoneBannerId = z[0].get<std::string>();
        c.zoneInterstitialId = z[1].get<std::string>();
    }
    if (j.contains("placements")) {
        const json& p = j["placements"];
        if (!p.is_object() || !String(p, "rewardedVideo", c.rewardedVideoPlacement, error, false) ||
            !String(p, "interstitial", c.interstitialPlacement, error, false) ||
            !String(p, "offerwall", c.offerwallPlacement, error, false)) {
            // A non-object fails before String runs and leaves no reason, so one is supplied here;
            // a reason from String, such as a non-string "offerwall", is kept. This relies on
            // error being empty on entry, as it is when Load calls.
            if (error.empty()) error = "\"placements\" is not an object";
            return std::nullopt;
        }
    }
    return c;
}

AdsConfig AdsConfig::Load(const std::string& assetPath) {
    const auto text = engine::Assets::LoadText(assetPath);
    if (!text) {
        engine::Log::Error("Ads: configuration \"" + assetPath + "\" not found; ads start without an app key");
        // Only the identifiers are empty in this result; the placement names keep their defaults.
        return {};
    }
    std::string error;
    if (auto c = Parse(*text, error)) return *c;
    engine::Log::Error("Ads: configuration \"" + assetPath + "\" refused (" + error +
                       "); ads start without an app key");
    return {};
}
