/*
 * Supplies the wheel with its prizes and its rule for asking before exit, and checks the content
 * they come from. LoadConfig passes an asset's text to ParseConfig, which accepts or refuses it as
 * a whole, and a refusal brings in the complete default set. PrizeAmount serves both the check
 * here and the payout in SpinToWin::Collect, so a prize that passes the check can also be paid.
 * The static getters fall back to an empty list and OnlyAfterSpin when no instance is registered.
 */
#include "lobby/SpinToWinManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/Money.h"
#include "platform/Assets.h"
#include "platform/Json.h"
#include "platform/Log.h"

engine::Handle<SpinToWinManager> SpinToWinManager::instance;

void SpinToWinManager::Awake() { instance = Self<SpinToWinManager>(); }

std::vector<PrizeElement> SpinToWinManager::PrizeList() {
    return instance ? instance->prizeList : std::vector<PrizeElement>{};
}

Exit SpinToWinManager::PopupOnExit() { return instance ? instance->showPopupOnExit : Exit::OnlyAfterSpin; }

SpinToWinManager::Config SpinToWinManager::DefaultConfig() {
    // The weights are relative and need not add up to 100. These sum to 101, and with eight prizes
    // on eight slots each is dealt once, so "$1" wins 30 times in 101 and "$50" once.
    return {{{"$1", 30}, {"$2", 25}, {"$3", 20}, {"$5", 12}, {"$10", 7}, {"$15", 4}, {"$25", 2}, {"$50", 1}},
            Exit::OnlyAfterSpin};
}

std::optional<std::int32_t> SpinToWinManager::PrizeAmount(const std::string& prize) {
    std::string digits = prize;
    std::erase(digits, '$');
    const auto v = money::ParseInt64(digits);
    // Parsed in 64 bits so that a value above the 32-bit range is refused rather than wrapped by
    // the cast.
    if (!v || *v < 0 || *v > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

std::optional<SpinToWinManager::Config> SpinToWinManager::ParseConfig(const std::string& text, std::string& error) {
    // Unparsable text becomes a JSON null, which the object check below refuses with the same
    // message.
    const auto doc = engine::ParseJson(text).value_or(nlohmann::json());
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Config cfg;
    const auto prizes = doc.find("prizes");
    if (prizes == doc.end() || !prizes->is_array() || prizes->empty()) {
        error = "\"prizes\" must be a non-empty list";
        return std::nullopt;
    }
    // Counts the prizes that cannot win. With eight of them beside one winner, a deal could fill
    // all eight slots without it; with seven, at least one slot is left for a prize that can.
    int zeroWeights = 0;
    for (size_t i = 0; i < prizes->size(); ++i) {
        const auto& p = (*prizes)[i];
        const std::string where = "prize " + std::to_string(i) + ": ";
        if (!p.is_object() || !p.contains("prize") || !p["prize"].is_string() || !p.contains("winWeight") ||
            !p["winWeight"].is_number_integer()) {
            error = where + "needs a text \"prize\" and a whole number \"winWeight\"";
            return std::nullopt;
        }
        PrizeElement e;
        e.prize = p["prize"].get<std::string>();
        if (!PrizeAmount(e.prize)) {
            error = where + "\"" + e.prize + "\" is not \"$\" followed by a whole number";
            return std::nullopt;
        }
        const auto weight = p["winWeight"].get<std::int64_t>();
        // Each unit of weight is one entry of the list the spin draws from.
        if (weight < 0 || weight > kMaxWeight) {
            error = where + "winWeight must lie between 0 and " + std::to_string(kMaxWeight);
            return std::nullopt;
        }
        e.winWeight = static_cast<std::int32_t>(weight);
        if (e.winWeight == 0) ++zeroWeights;
        cfg.prizes.push_back(e);
    }
    // A deal of eight distinct prizes could otherwise leave no slot that can win.
    if (zeroWeights == static_cast<int>(cfg.prizes.size()) || zeroWeights >= kSlotCount) {
        error = "at least one prize needs a weight above 0, and fewer than " + std::to_string(kSlotCount) +
                " prizes may have weight 0";
        return std::nullopt;
    }
    // An absent key keeps the default from Config. The mode may be given by name or by number, so
    // "Never" and 2 mean the same, and names must match in case.
    if (const auto mode = doc.find("showPopupOnExit"); mode != doc.end()) {
        static const std::pair<const char*, Exit> kNames[] = {
            {"Always", Exit::Always}, {"OnlyAfterSpin", Exit::OnlyAfterSpin}, {"Never", Exit::Never}};
        bool known = false;
        for (const auto& [name, value] : kNames)
            if ((mode->is_string() && *mode == name) ||
                (mode->is_number_integer() && mode->get<int>() == static_cast<int>(value))) {
                cfg.exit = value;
                known = true;
            }
        if (!known) {
            error = "\"showPopupOnExit\" must be Always, OnlyAfterSpin or Never";
            return std::nullopt;
        }
    }
    return cfg;
}

SpinToWinManager::Config SpinToWinManager::LoadConfig(const std::string& assetPath) {
    const auto text = engine::Assets::LoadText(assetPath);
    if (!text) {
        engine::Log::Error("Spin to win: prize list \"" + assetPath + "\" not found; using the default prizes");
        return DefaultConfig();
    }
    std::string error;
    if (auto cfg = ParseConfig(*text, error)) return *cfg;
    engine::Log::Error("Spin to win: prize list \"" + assetPath + "\" refused (" + error +
                       "); using the default prizes");
    return DefaultConfig();
}
