/*
 * Recomputes what a store should hold from its own records and compares that with what it does
 * hold. Check sums the ledger's carried balance and lines through AddMoney, adds the net of the
 * keno rounds, and sets the totals plus the start values against the stored cash, gems and
 * counters. The ledger pass also tallies each line's text, which the purchase checks at the end
 * look up. Mismatches and unreadable records become fault strings, so one run reports them
 * together instead of stopping at the first.
 */
#include "Books.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/GameStateManager.h"
#include "core/Money.h"
#include "keno/KenoJournal.h"
#include "minigames/MiniGameController.h"
#include "minigames/Rewards.h"
#include "platform/Json.h"
#include "platform/Settings.h"

using engine::Settings;

namespace books {

namespace {

// Finds a counter's starting value by its key with a linear scan of the categories. The scan ends
// at Gems, so a category placed after it would not be visited.
std::int64_t CounterStart(const std::string& key) {
    for (int c = 0; c <= static_cast<int>(minigames::Category::Gems); ++c)
        if (const auto* k = minigames::CounterOf(static_cast<minigames::Category>(c)); k && key == k->key)
            return k->defaultValue;
    // A key that belongs to no category is taken to start from zero.
    return 0;
}

// Adds a ledger line's or the carried balance's money to the sums; false when it is not readable.
bool AddMoney(const nlohmann::json& j, double& cash, std::int64_t& gems,
              std::map<std::string, std::int64_t>& counters) {
    // Cash may be any JSON number, but gems must be an integer: 5 passes and 5.0 is refused.
    if (!j.is_object() || !j.contains("cash") || !j["cash"].is_number() || !j.contains("gems") ||
        !j["gems"].is_number_integer())
        return false;
    cash += j["cash"].get<double>();
    gems += j["gems"].get<std::int64_t>();
    // Counters are optional, but when present they must be an object of integer changes.
    if (j.contains("counters")) {
        if (!j["counters"].is_object()) return false;
        for (const auto& [key, change] : j["counters"].items()) {
            if (!change.is_number_integer()) return false;
            counters[key] += change.get<std::int64_t>();
        }
    }
    return true;
}

}  // namespace

Report Check(const Start& start, bool final) {
    Report r;
    auto fault = [&](const std::string& what) { r.faults.push_back(what); };

    double cash = 0;
    std::int64_t gems = 0;
    std::map<std::string, std::int64_t> counters;
    std::map<std::string, int> byWhat;
    if (auto carried = Settings::GetRecord(GameStateManager::kLedgerCarried, "balance")) {
        // Text that does not parse becomes a null value, which AddMoney refuses because it is not
        // an object.
        const auto j = engine::ParseJson(*carried).value_or(nlohmann::json());
        if (!AddMoney(j, cash, gems, counters)) fault("the ledger's carried balance is unreadable: " + *carried);
    }
    for (const auto& [id, value] : Settings::ListRecords(GameStateManager::kLedgerRecords)) {
        const auto j = engine::ParseJson(value).value_or(nlohmann::json());
        // The order matters: the text is checked first, so a line without a usable "what" adds no
        // money.
        if (!j.is_object() || !j.contains("what") || !j["what"].is_string() || !AddMoney(j, cash, gems, counters)) {
            fault("ledger line " + id + " is unreadable: " + value);
            continue;
        }
        ++r.ledgerLines;
        const std::string what = j["what"].get<std::string>();
        ++byWhat[what];
        // The 7 is the length of " refund". A refund is counted here and again under its game in
        // payouts.
        if (what.rfind("mini-game ", 0) == 0 && what.size() > 7 && what.compare(what.size() - 7, 7, " refund") == 0)
            ++r.refunds;
        // "mini-game SlotMachine price": the game's name is the kind.
        const auto space = what.find(' ');
        // For "mini-game SlotMachine price" the first space is at 9 and the second at 21, so the
        // kind is "mini-game SlotMachine". Other lines are cut at their first space, and a text
        // with no space is kept whole.
        const auto second = what.rfind("mini-game ", 0) == 0 ? what.find(' ', space + 1) : space;
        ++r.payouts[what.substr(0, second)];
    }

    // Keno's charges and pays are in its round records.
    std::int64_t kenoCredits = 0;
    for (const auto& [id, text] : Settings::ListRecords(KenoJournal::kKind)) {
        std::string why;
        const auto e = KenoJournal::Parse(text, why);
        if (!e) {
            fault("keno round " + id + " is unreadable (" + why + ")");
            continue;
        }
        ++r.rounds;
        if (e->recovered) ++r.recovered;
        if (e->play.freeSpins > 0 || e->lastFreeRound) ++r.freeRounds;
        // Credits are hundredths of a cash unit: 200 charged and 500 paid nets 300, which adds
        // 3.00 to the expected cash below.
        kenoCredits += e->paid + e->potPaid - e->charged;
        if (final && !e->settled) fault("keno round " + id + " was never settled");
        // Checked even when final is false, since an unsettled round may exist mid-game but must
        // not have paid yet.
        if (!e->settled && (e->paid != 0 || e->potPaid != 0)) fault("keno round " + id + " paid before it settled");
    }
    if (final)
        for (const auto& [game, open] : Settings::ListRecords(minigames::MiniGameController::kPlayRecords))
            fault("a play of " + game + " was left open: " + open);
    // The key's presence alone is the fault, whatever amount it holds.
    if (final && Settings::HasKey(KenoJournal::kPotKey))
        fault("a free-round pot of " + std::to_string(Settings::GetInt(KenoJournal::kPotKey)) +
              " coins was left unpaid");

    // A wallet key not yet written means the balance is still the start value; gems and counters
    // follow the same rule.
    const float walletCash = Settings::HasKey("gameCoins") ? Settings::GetFloat("gameCoins") : start.cash;
    const double expected = static_cast<double>(start.cash) + cash + static_cast<double>(kenoCredits) / 100.0;
    // The wallet is a float and the books are summed in double, so they are compared within 0.001,
    // a tenth of one credit.
    if (std::fabs(static_cast<double>(walletCash) - expected) > 1e-3)
        fault("cash is " + money::FormatF2(walletCash) + ", the books say " +
              money::FormatF2(static_cast<float>(expected)));
    const auto walletGems = Settings::HasKey("gameGems") ? money::ParseInt64(Settings::GetString("gameGems"))
                                                         : std::optional<std::int64_t>(start.gems);
    // Gems are stored as text; a value that does not parse is a fault too, and the message shows
    // it raw.
    if (!walletGems || *walletGems != start.gems + gems)
        fault("gems are " + Settings::GetString("gameGems") + ", the books say " + std::to_string(start.gems + gems));
    // Every counter of the mini-games, whether the ledger names it or not.
    for (int c = 0; c <= static_cast<int>(minigames::Category::Gems); ++c)
        if (const auto* k = minigames::CounterOf(static_cast<minigames::Category>(c))) counters[k->key] += 0;
    for (const auto& [key, change] : counters) {
        // With a default of 3 and a summed change of -1, the stored value must be 2.
        const std::int64_t stored = Settings::HasKey(key) ? Settings::GetInt(key) : CounterStart(key);
        if (stored != CounterStart(key) + change)
            fault("counter " + key + " is " + std::to_string(stored) + ", the books say " +
                  std::to_string(CounterStart(key) + change));
    }

    // Purchases: each paid one is complete, delivered once and in the ledger once.
    int purchaseLines = 0;
    for (const auto& [what, n] : byWhat)
        if (what.rfind("purchase ", 0) == 0) purchaseLines += n;
    long long paid = 0;
    for (const auto& [tx, value] : Settings::ListRecords("purchases")) {
        const auto j = engine::ParseJson(value).value_or(nlohmann::json());
        if (!j.is_object() || !j.contains("product") || !j["product"].is_string() || !j.contains("state") ||
            !j["state"].is_string()) {
            fault("purchase record " + tx + " is unreadable: " + value);
            continue;
        }
        // Each readable record counts as paid whatever its state; only a final check requires
        // "complete".
        ++paid;
        if (!final) continue;
        const std::string product = j["product"].get<std::string>();
        if (j["state"] != "complete") fault("purchase " + tx + " of " + product + " is still " + j["state"].dump());
        // The lookup needs the ledger text to match exactly, transaction and product included; no
        // match counts as paid 0 times.
        const auto it = byWhat.find("purchase " + tx + " " + product);
        const int n = it == byWhat.end() ? 0 : it->second;
        if (n != 1) fault("purchase " + tx + " of " + product + " paid " + std::to_string(n) + " times");
        if (!Settings::GetRecord("delivered", tx))
            fault("purchase " + tx + " of " + product + " has no delivered record");
    }
    // Catches ledger lines that no record accounts for, which the loop above cannot see: 3 lines
    // against 2 records is a fault.
    if (final && purchaseLines != paid)
        fault(std::to_string(purchaseLines) + " purchase payouts for " + std::to_string(paid) + " paid purchases");
    r.purchases = paid;
    return r;
}

}  // namespace books
