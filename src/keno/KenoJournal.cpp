/*
 * Stores keno rounds as JSON records and pays the ones that never settled. Write turns an entry
 * into text, puts it under the round's padded number and, once more than 1,000 rounds have been
 * played, moves the money of the round that falls out into the ledger and deletes its record.
 * Parse is the way back and refuses a text whose cards, balls or stake are out of range. gWritten
 * remembers what Write last stored in each slot, which spares a parse at the drop.
 * SettleOpenRounds replays open rounds from their stored cards and balls, so it needs the wallet
 * and a readable paytable before it starts.
 */
#include "keno/KenoJournal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/GameStateManager.h"
#include "keno/VerifiableDraw.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace {

using Json = nlohmann::json;

// Round 42 becomes "000000000042". The zeros make the order of the texts the order of the numbers,
// which LastRound relies on when it searches from the back.
std::string Id(std::int64_t round) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%012lld", static_cast<long long>(round));
    return buf;
}

// Numbers 1 to 80, distinct, at most `most` of them.
bool ReadNumbers(const Json& j, std::size_t most, std::vector<std::int32_t>& out) {
    // Appends to `out` as it goes, so after a refusal `out` may hold the numbers read before the
    // bad one; callers must then discard it. An empty list passes, which is how a card that does
    // not play is stored.
    if (!j.is_array() || j.size() > most) return false;
    std::array<bool, KenoModel::kNumbers + 1> seen{};
    for (const Json& n : j) {
        if (!n.is_number_integer()) return false;
        const auto v = n.get<std::int64_t>();
        // The range is tested before `seen` is indexed; the other way round, a stored 81 or -1
        // would read outside the array.
        if (v < 1 || v > KenoModel::kNumbers || seen[static_cast<std::size_t>(v)]) return false;
        seen[static_cast<std::size_t>(v)] = true;
        out.push_back(static_cast<std::int32_t>(v));
    }
    return true;
}

// A missing or non-integer value comes back as -1, so Parse's range checks catch absent and
// negative counts with one test.
std::int64_t ReadCount(const Json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return -1;
    return it->get<std::int64_t>();
}

// A missing key and a value that is no string both give an empty text.
std::string ReadText(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::int64_t KenoJournal::LastRound() {
    const auto records = engine::Settings::ListRecords(kKind);
    // Walks from the highest key down and takes the first that is wholly a positive number, so a
    // stray key does not hide the newest round. Base 10 is named because the keys have leading
    // zeros.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        char* end = nullptr;
        const long long n = std::strtoll(it->first.c_str(), &end, 10);
        if (end && *end == '\0' && n > 0) return n;
    }
    return 0;
}

// Written out by hand, in the form nlohmann's dump gives (keys in order, no spaces), as
// every round writes two records; strings and the coin go through the library's dump, so
// their escapes and digits are its own.
namespace {

// Works on anything with size() and indexing, so the same code writes the balls, a card and the
// wins.
template <class Numbers>
void AppendNumbers(std::string& out, const Numbers& numbers) {
    out += '[';
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(numbers[i]);
    }
    out += ']';
}

// Puts the comma in front of the key, so it fits only after a first member. Serialize therefore
// writes "balls" by hand together with the opening brace.
void AppendKey(std::string& out, const char* key) {
    out += ",\"";
    out += key;
    out += "\":";
}

void AppendText(std::string& out, const char* key, const std::string& value) {
    AppendKey(out, key);
    // Seeds and fingerprints are plain ASCII, which the library writes as it is.
    const bool plain =
        std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
    // A quote, a backslash, a control character or a byte beyond ASCII sends the whole value
    // through the library, which escapes it or rejects invalid UTF-8 by throwing.
    if (!plain) {
        out += Json(value).dump();
        return;
    }
    out += '"';
    out += value;
    out += '"';
}

void AppendCount(std::string& out, const char* key, std::int64_t value) {
    AppendKey(out, key);
    out += std::to_string(value);
}

void AppendFlag(std::string& out, const char* key, bool value) {
    AppendKey(out, key);
    out += value ? "true" : "false";
}

}  // namespace

// The members must stay in alphabetical order, since that is the order the library's dump would
// give; a new one goes in at its sorted place, not at the end. The money members appear only on a
// settled round and the three seed members only when there is a server seed, so an open round
// never carries a payment.
std::string KenoJournal::Serialize(const Entry& e) {
    std::string out;
    out.reserve(e.serverSeed.empty() ? 320 : 600);
    out += "{\"balls\":";
    AppendNumbers(out, e.play.balls);
    AppendCount(out, "bet", e.bet);
    AppendKey(out, "cards");
    out += '[';
    for (std::size_t c = 0; c < e.play.cards.size(); ++c) {
        if (c) out += ',';
        AppendNumbers(out, e.play.cards[c]);
    }
    out += ']';
    AppendCount(out, "charged", e.charged);
    AppendKey(out, "coin");
    // The float is widened to a double before it is printed, so 0.05 is written as
    // 0.05000000074505806. Parse narrows it again and gets exactly the same float.
    out += Json(e.coin).dump();
    if (!e.serverSeed.empty()) AppendText(out, "fingerprint", e.fingerprint);
    AppendCount(out, "freeSpins", e.play.freeSpins);
    AppendFlag(out, "lastFreeRound", e.lastFreeRound);
    if (e.settled) AppendCount(out, "paid", e.paid);
    if (!e.serverSeed.empty()) AppendText(out, "playerSeed", e.playerSeed);
    if (e.settled) {
        AppendCount(out, "potPaid", e.potPaid);
        AppendFlag(out, "recovered", e.recovered);
    }
    AppendCount(out, "round", e.round);
    if (!e.serverSeed.empty()) AppendText(out, "serverSeed", e.serverSeed);
    AppendFlag(out, "settled", e.settled);
    if (e.settled) AppendCount(out, "toPot", e.toPot);
    if (!e.wins.empty()) {
        AppendKey(out, "wins");
        AppendNumbers(out, e.wins);
    }
    out += '}';
    return out;
}

// Checks run from the structure down to the single values, and the first failure sets `why` and
// ends the parse. `why` is left untouched on success. Optional parts, the wins and the seeds, are
// dropped when they do not fit, without refusing the round.
std::optional<KenoJournal::Entry> KenoJournal::Parse(const std::string& text, std::string& why) {
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::exception& ex) {
        why = std::string("not JSON (") + ex.what() + ")";
        return std::nullopt;
    }
    if (!j.is_object()) {
        why = "not an object";
        return std::nullopt;
    }
    Entry e;
    e.round = ReadCount(j, "round");
    std::vector<std::int32_t> balls;
    // ReadNumbers only limits the list from above, so the exact count is checked as well; 19 good
    // balls would otherwise leave the last one at its default.
    if (!j.contains("balls") || !ReadNumbers(j["balls"], KenoModel::kBalls, balls) ||
        balls.size() != KenoModel::kBalls) {
        why = "\"balls\" is not 20 distinct numbers from 1 to 80";
        return std::nullopt;
    }
    std::copy(balls.begin(), balls.end(), e.play.balls.begin());
    const auto cards = j.find("cards");
    if (cards == j.end() || !cards->is_array() || cards->size() != KenoModel::kCards) {
        why = "\"cards\" is not 4 cards";
        return std::nullopt;
    }
    for (std::size_t c = 0; c < KenoModel::kCards; ++c)
        if (!ReadNumbers((*cards)[c], KenoPaytable::kMaxMarks, e.play.cards[c])) {
            why = "card " + std::to_string(c) + " is not up to 10 distinct numbers from 1 to 80";
            return std::nullopt;
        }
    const std::int64_t bet = ReadCount(j, "bet"), freeSpins = ReadCount(j, "freeSpins");
    const std::int64_t charged = ReadCount(j, "charged");
    const auto coin = j.find("coin");
    const auto last = j.find("lastFreeRound"), settled = j.find("settled");
    // The -1 that ReadCount gives for a missing member fails each of these lower bounds, so no
    // separate test for presence is needed for the counts. The bounds on bet and freeSpins also
    // keep the casts to int below within range.
    if (e.round < 1 || bet < 1 || bet > KenoPaytable::kMaxBet || freeSpins < 0 || freeSpins > 1000000 || charged < 0 ||
        coin == j.end() || !coin->is_number() || last == j.end() || !last->is_boolean() || settled == j.end() ||
        !settled->is_boolean()) {
        why =
            "\"round\", \"bet\", \"coin\", \"freeSpins\", \"charged\", \"lastFreeRound\" or \"settled\" is missing or "
            "out of range";
        return std::nullopt;
    }
    e.coin = coin->get<float>();
    // A number too large for a float may turn into infinity in the conversion, hence the test on
    // the converted value rather than on the JSON number.
    if (!std::isfinite(e.coin) || e.coin <= 0 || e.coin > 1e6f) {
        why = "\"coin\" is not a coin value";
        return std::nullopt;
    }
    e.bet = static_cast<int>(bet);
    e.play.freeSpins = static_cast<int>(freeSpins);
    e.charged = charged;
    e.lastFreeRound = last->get<bool>();
    e.settled = settled->get<bool>();
    // Money members are read only from a settled record. On an open one they stay 0, which
    // SettleOpenRounds needs, as it adds the pot's coins onto toPot.
    if (e.settled) {
        e.paid = std::max<std::int64_t>(0, ReadCount(j, "paid"));
        e.toPot = std::max<std::int64_t>(0, ReadCount(j, "toPot"));
        e.potPaid = std::max<std::int64_t>(0, ReadCount(j, "potPaid"));
        e.recovered = j.value("recovered", false);
    }
    if (const auto wins = j.find("wins"); wins != j.end() && wins->is_array() && wins->size() == KenoModel::kCards &&
                                          std::all_of(wins->begin(), wins->end(), [](const Json& w) {
                                              return w.is_number_integer() && w.get<std::int64_t>() >= 0;
                                          }))
        e.wins = wins->get<std::vector<std::int64_t>>();
    // Seeds that do not hold together are left out: the round's money does not hang on them.
    const std::string server = ReadText(j, "serverSeed"), print = ReadText(j, "fingerprint"),
                      player = ReadText(j, "playerSeed");
    // All three are taken or none: the fingerprint must be that of the server seed and the
    // player's seed must be valid, so an entry never shows a seed that its own fingerprint
    // contradicts.
    if (!server.empty() && VerifiableDraw::Fingerprint(server) == print && VerifiableDraw::ValidPlayerSeed(player)) {
        e.serverSeed = server;
        e.fingerprint = print;
        e.playerSeed = player;
    }
    return e;
}

namespace {

// What this process last wrote of each of the newest rounds, so the round that drops out is carried into
// the ledger without parsing its record again. Only a stored text that is the one written here counts;
// a record written otherwise, changed since or rolled back is read as it is stored.
struct Written {
    std::int64_t round = 0;
    std::size_t size = 0, hash = 0;
    std::int64_t money = 0;  // credits paid with the round less its charge, as Parse reads them
};
// One slot for each kept round, found by round % 1000: round 1234 uses slot 234, where round 234
// was noted before it. A default entry has round 0 and matches no real round.
std::array<Written, KenoJournal::kKept> gWritten;

std::size_t Hash(const std::string& text) { return std::hash<std::string_view>{}(text); }

// Numbers 1 to 80, distinct, as Parse requires them.
template <class Numbers>
bool Distinct(const Numbers& numbers) {
    std::array<bool, KenoModel::kNumbers + 1> seen{};
    for (const auto n : numbers) {
        if (n < 1 || n > KenoModel::kNumbers || seen[static_cast<std::size_t>(n)]) return false;
        seen[static_cast<std::size_t>(n)] = true;
    }
    return true;
}

// Whether Parse takes the entry's text back; when in doubt, no (then the text is parsed at the drop).
bool ReadsBack(const KenoJournal::Entry& e) {
    if (e.round < 1 || e.bet < 1 || e.bet > KenoPaytable::kMaxBet || e.play.freeSpins < 0 ||
        e.play.freeSpins > 1000000 || e.charged < 0 || !std::isfinite(e.coin) || e.coin <= 0 || e.coin > 1e6f)
        return false;
    if (!Distinct(e.play.balls)) return false;
    return std::all_of(e.play.cards.begin(), e.play.cards.end(),
                       [](const KenoModel::Card& c) { return c.size() <= KenoPaytable::kMaxMarks && Distinct(c); });
}

// The player's net from the round in credits: 500 paid, 200 from the pot and 300 charged give 400.
// An open round counts as its charge alone, and negative payments count as 0, both as Parse would
// read them from the text.
std::int64_t MoneyOf(const KenoJournal::Entry& e) {
    if (!e.settled) return -e.charged;
    return std::max<std::int64_t>(0, e.paid) + std::max<std::int64_t>(0, e.potPaid) - e.charged;
}

}  // namespace

void KenoJournal::Write(const Entry& e) {
    const std::string text = Serialize(e);
    engine::Settings::PutRecord(kKind, Id(e.round), text);
    // Besides having nothing to drop, a round below 1 could give a negative slot index.
    if (e.round < 1) return;
    // The round that drops out shares its slot with this one.
    Written& slot = gWritten[static_cast<std::size_t>(e.round % kKept)];
    // Copied before the slot is overwritten, because the note about the dropped round is needed
    // further down.
    const Written dropped = slot;
    slot = ReadsBack(e) ? Written{e.round, text.size(), Hash(text), MoneyOf(e)} : Written{};
    if (e.round <= kKept) return;
    // The dropped round's money goes into the ledger's carried balance, so the books still add up.
    const std::int64_t old = e.round - kKept;
    const auto stored = engine::Settings::GetRecord(kKind, Id(old));
    if (!stored) return;
    std::optional<std::int64_t> money;
    // Round, size and hash must all agree with the text in the store. After a restart gWritten is
    // empty, so the drop then goes through Parse.
    if (dropped.round == old && dropped.size == stored->size() && dropped.hash == Hash(*stored)) {
        money = dropped.money;
    } else {
        std::string why;
        if (const auto read = Parse(*stored, why)) money = MoneyOf(*read);
    }
    // Credits are hundredths of the ledger's unit, so 400 credits are carried as 4.0. This comes
    // before the delete, while the record still exists.
    if (money) GameStateManager::CarryIntoLedger(static_cast<double>(*money) / 100.0, "rounds");
    engine::Settings::DeleteRecord(kKind, Id(old));
}

std::optional<KenoJournal::Entry> KenoJournal::Read(std::int64_t round) {
    const auto text = engine::Settings::GetRecord(kKind, Id(round));
    if (!text) return std::nullopt;
    std::string why;
    return Parse(*text, why);
}

// The result is not stored with an open round but worked out again from its cards, balls, bet and
// free spins. Each round is handled by itself: one that cannot be read or stored is logged and
// left for a later start, and the others go on.
std::string KenoJournal::SettleOpenRounds(const KenoPaytable& table) {
    auto* wallet = GameStateManager::Instance();
    if (!wallet) return {};  // kept for a start that has the wallet
    std::int64_t coinsWon = 0;
    int settledRounds = 0;
    for (const auto& [id, text] : engine::Settings::ListRecords(kKind)) {
        std::string why;
        std::optional<Entry> e = Parse(text, why);
        if (!e) {
            engine::Log::Error("Keno round record " + id + " cannot be read (" + why + "); kept as it is");
            continue;
        }
        if (e->settled) continue;
        KenoModel::Round& play = e->play;
        play.result = KenoModel::Settle(table, play.cards, play.balls, e->bet, play.freeSpins);
        std::int64_t credits = 0, coins = 0;
        for (const auto& card : play.result.cards) {
            if (!card.wins) continue;
            // A card settles either into the pot or straight to the wallet. Pot coins are not
            // counted in `credits`, as they are paid below, doubled.
            if (card.toPot) {
                e->toPot += card.win;
            } else {
                credits += KenoModel::Credits(e->coin, card.win);
                coins += card.win;
            }
        }
        e->paid = credits;
        // A round of a bonus leaves its pot as a table closed at that moment leaves
        // it: paid doubled, the free rounds not yet played ending with the table.
        const bool bonus = play.freeSpins > 0 || e->lastFreeRound || play.result.freeSpinsAfter > 0;
        std::int64_t pot = 0;
        // Adds this round's pot coins to the pot kept from earlier rounds. With 50 coins kept and
        // 30 from this round the pot is 80, and 160 coins are turned into credits.
        if (bonus) {
            pot = e->toPot + std::max(0, engine::Settings::GetInt(kPotKey));
            e->potPaid = KenoModel::Credits(e->coin, 2 * pot);
        }
        // Set before the transaction because Serialize writes the money members only for a settled
        // entry.
        e->settled = true;
        e->recovered = true;
        // A lambda may not name a structured binding in the web build's compiler (clang 14).
        const std::string& recordId = id;
        // Payment, removal of the pot keys and the settled record stand or fall together. A
        // payment stored without the mark would be paid again at the next start, and a pot left in
        // place would be paid again with the next bonus round.
        const bool ok = engine::Settings::Transaction([&] {
            if (credits + e->potPaid > 0) wallet->AddCoins(static_cast<float>(credits + e->potPaid) / 100.0f);
            if (bonus) {
                engine::Settings::DeleteKey(kPotKey);
                engine::Settings::DeleteKey(kPotCoinKey);
            }
            // Stored directly and not through Write, so settling drops no older round. gWritten
            // does not learn this text either; a later drop finds no match and parses the record.
            engine::Settings::PutRecord(kKind, recordId, Serialize(*e));
        });
        if (!ok) {
            engine::Log::Error("Keno round " + std::to_string(e->round) +
                               " could not be settled: the store refused the write");
            continue;
        }
        engine::Log::Info("Settled keno round " + std::to_string(e->round) +
                          ", cut short before its last ball: " + std::to_string(credits) + " credits paid, pot " +
                          std::to_string(pot) + " coins doubled to " + std::to_string(e->potPaid) + " credits");
        // Counted only after the transaction went through, so the message names no win that was
        // not stored. The pot enters doubled, as it was paid.
        coinsWon += coins + 2 * pot;
        ++settledRounds;
    }
    if (settledRounds == 0) return {};
    const std::string what = settledRounds == 1
                                 ? "Your last keno round was cut short. It has been settled as it would have played: "
                                 : "Keno rounds were cut short. They have been settled as they would have played: ";
    return what + (coinsWon > 0 ? "You Won " + std::to_string(coinsWon) + " Credits." : "no win this time.");
}

std::string KenoJournal::SettleOpenRounds() {
    // With no records at all the paytable is not even loaded, so a first start does not depend on
    // it here.
    if (engine::Settings::ListRecords(kKind).empty()) return {};
    const std::optional<std::string> text = engine::Assets::LoadText("paytable");
    KenoPaytableLoad load =
        text ? KenoPaytable::Parse(*text) : KenoPaytableLoad{std::nullopt, "the resource \"paytable\" is missing"};
    if (!load) {
        engine::Log::Error("Keno rounds cut short are kept for later: " + load.error);
        return {};
    }
    return SettleOpenRounds(*load.table);
}
