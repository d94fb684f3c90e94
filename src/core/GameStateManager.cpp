/*
 * Keeps cash, gems, daily timers and the sound switch in memory and in the settings store, with a
 * ledger of money movements beside them. Awake loads the stored values, and the later calls change
 * a field, the store and usually a readout. Commit runs a payout inside a store transaction,
 * compares the wallet before and after, and writes the difference as one ledger line; TrimLedger
 * then folds lines that have grown too old into the carried balance. Cash is a float in whole
 * units while GameManager counts hundredths, so AddCoins sets both.
 */
#include "core/GameStateManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/AudioController.h"
#include "core/GameManager.h"
#include "core/Money.h"
#include "core/Readouts.h"
#include "platform/Clock.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Widgets.h"

using engine::Settings;

engine::Handle<GameStateManager> GameStateManager::_instance;

namespace {
constexpr float kStartingCash = 25.0f;
constexpr std::int64_t kStartingGems = 10;

// A stored timestamp that does not parse is reported and left as it is in the
// store (it is rewritten when the value next changes); the default 0 makes the
// reward count as ready.
std::int64_t ReadTimestamp(const char* key, const std::string& text, const char* what) {
    if (auto v = money::ParseInt64(text)) return *v;
    engine::Log::Warning(std::string("Stored \"") + key + "\" is not a decimal integer (\"" + text + "\"); " + what +
                         " counts as ready");
    return 0;
}
// Gems near the ends of 64 bits (a hand-edited store) are held there rather than wrapped.
std::int64_t HeldGems(std::int64_t gems, std::int64_t change) {
    // The builtin reports overflow instead of running into undefined behaviour. A sum can only
    // overflow in the direction of the change, so its sign picks the end: the maximum plus 5 stays
    // at the maximum.
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(gems, change, &sum)) return sum;
    sum = change > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    engine::Log::Warning("Gems: " + std::to_string(gems) + " " + (change > 0 ? "+ " : "- ") +
                         std::to_string(change > 0 ? change : -change) + " is beyond 64 bits; held at " +
                         std::to_string(sum));
    return sum;
}
// Pads to twenty digits so that ids sort as text in number order: 42 becomes 00000000000000000042.
std::string LedgerId(std::int64_t n) {
    char id[24];
    std::snprintf(id, sizeof id, "%020lld", static_cast<long long>(n));
    return id;
}

// The carried balance last read or written here, and its text: a keno round dropped from the store carries
// into it at every start, and a stored text that is this one needs no parsing again.
struct Carried {
    std::string text;
    nlohmann::json value;
};
Carried gCarried;

// The carried balance, or nothing (with an error line) when the stored one cannot be read.
std::optional<nlohmann::json> ReadCarried() {
    const auto text = Settings::GetRecord(GameStateManager::kLedgerCarried, "balance");
    if (!text) return nlohmann::json{{"cash", 0.0}, {"gems", 0}, {"lines", 0}, {"through", -1}};
    // Comparing the text keeps the cache honest: if a transaction that wrote a balance is rolled
    // back, the stored text differs from the cached one and is parsed again.
    if (!gCarried.text.empty() && *text == gCarried.text) return gCarried.value;
    auto j = engine::ParseJson(*text).value_or(nlohmann::json());
    if (j.is_object() && j.value("cash", nlohmann::json()).is_number() &&
        j.value("gems", nlohmann::json()).is_number_integer() &&
        j.value("through", nlohmann::json()).is_number_integer()) {
        gCarried = {*text, j};
        return j;
    }
    engine::Log::Error("Ledger: the carried balance cannot be read (" + *text + "); the ledger is kept whole");
    return std::nullopt;
}

void WriteCarried(const nlohmann::json& carried) {
    std::string text = carried.dump();
    if (Settings::PutRecord(GameStateManager::kLedgerCarried, "balance", text)) gCarried = {std::move(text), carried};
}

// Folds lines older than the newest ledgerKept into the carried balance and drops them.
void TrimLedger(std::int64_t newest) {
    // With 1000 lines kept and newest 1005, oldest is 5: lines up to 5 are folded and 6 to 1005
    // remain.
    const std::int64_t oldest = newest - GameStateManager::ledgerKept;
    if (oldest < 0) return;
    auto carried = ReadCarried();
    if (!carried) return;
    const std::int64_t through = (*carried)["through"].get<std::int64_t>();
    // "through" is the highest number already dealt with, so no line is folded twice.
    if (through >= oldest) return;
    for (std::int64_t n = std::max<std::int64_t>(0, through + 1); n <= oldest; ++n) {
        const auto text = Settings::GetRecord(GameStateManager::kLedgerRecords, LedgerId(n));
        if (!text) continue;
        const auto line = engine::ParseJson(*text).value_or(nlohmann::json());
        const bool readable = line.is_object() && line.value("cash", nlohmann::json()).is_number() &&
                              line.value("gems", nlohmann::json()).is_number_integer() &&
                              line.value("counters", nlohmann::json::object()).is_object();
        if (!readable) {
            // The line stays in the store and its amounts stay out of the balance. "through" still
            // moves past it, so later trims do not come back to it.
            engine::Log::Error("Ledger: line " + LedgerId(n) + " cannot be read (" + *text + "); kept as it is");
            continue;
        }
        auto& c = *carried;
        c["cash"] = c["cash"].get<double>() + line["cash"].get<double>();
        c["gems"] = c["gems"].get<std::int64_t>() + line["gems"].get<std::int64_t>();
        const nlohmann::json moved = line.value("counters", nlohmann::json::object());
        for (const auto& [key, change] : moved.items()) {
            if (!change.is_number_integer()) continue;
            // Indexing creates a null entry for a counter not seen before, and the next line
            // counts that as 0.
            nlohmann::json& total = c["counters"][key];
            total = (total.is_number_integer() ? total.get<std::int64_t>() : 0) + change.get<std::int64_t>();
        }
        c["lines"] = c.value("lines", std::int64_t{0}) + 1;
        Settings::DeleteRecord(GameStateManager::kLedgerRecords, LedgerId(n));
    }
    (*carried)["through"] = oldest;
    WriteCarried(*carried);
}

void WriteLedger(const std::string& what, double cash, std::int64_t gems,
                 const GameStateManager::CounterChanges* counters) {
    nlohmann::json moved = nlohmann::json::object();
    if (counters)
        for (const auto& [key, change] : *counters)
            if (change != 0) moved[key] = change;
    // Without a change in cash, gems or counters no line is written and no number is used up.
    if (cash == 0 && gems == 0 && moved.empty()) return;
    std::int64_t n = 0;
    // Numbers continue from the last one stored; if that is missing, unreadable or negative,
    // counting starts at 0.
    if (auto last = Settings::GetRecord("ledgerIds", "last"))
        if (auto v = money::ParseInt64(*last); v && *v >= 0 && *v < INT64_MAX) n = *v + 1;
    const std::string id = LedgerId(n);
    Settings::PutRecord("ledgerIds", "last", std::to_string(n));
    nlohmann::json line{{"what", what}, {"cash", cash}, {"gems", gems}, {"at", engine::Clock::UnixSeconds()}};
    if (!moved.empty()) line["counters"] = std::move(moved);
    Settings::PutRecord(GameStateManager::kLedgerRecords, id, line.dump());
    // Runs inside the transaction Commit opened, so the new line and the folding of old ones are
    // stored together or not at all.
    TrimLedger(n);
}
}  // namespace

void GameStateManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    currentTheme = CurrentThemeType::kNone;
    // A later instance stops here, before it can load or write any setting.
    if (!engine::KeepFirstInstance(_instance, this)) return;
    // The reader goes through the handle on each call, so it answers kNone once the wallet is
    // gone.
    SetGameTypeReader([] { return _instance ? _instance->gameType : CurrentGameType::kNone; });

    if (Settings::HasKey("gameCoins")) {
        gameCoins = Settings::GetFloat("gameCoins", kStartingCash);
        // An overflowed balance comes back as the top of the 32-bit range.
        if (gameCoins < -2147483.0f) gameCoins = 2147483648.0f;
    } else {
        gameCoins = kStartingCash;
    }

    // Set before the stored text is parsed, so a missing or unreadable value leaves the starting
    // gems in place.
    playerGems = kStartingGems;
    if (Settings::HasKey("gameGems")) {
        const std::string text = Settings::GetString("gameGems");
        if (auto v = money::ParseInt64(text))
            playerGems = *v;
        else
            engine::Log::Warning("Stored \"gameGems\" is not a decimal integer (\"" + text + "\"); using 10 gems");
    }

    const std::string spinTs = Settings::GetString("DayOfLastPlayedTs");
    const std::string dailyTs = Settings::GetString("DailyBonusTs");
    // No timestamp means the wheel has not been used; the flag makes the first countdown offer the
    // reward whatever the clock says.
    if (spinTs.empty()) firstSpin = true;
    if (dailyTs.empty()) {
        currentDay = 1;
        Settings::SetInt("CurrentDailyBonusDay", 1);
        Settings::Save();
        firstDailyBonus = true;
    }
    if (!spinTs.empty()) lastTime = ReadTimestamp("DayOfLastPlayedTs", spinTs, "the prize wheel");
    if (!dailyTs.empty()) dailyBonusLastTime = ReadTimestamp("DailyBonusTs", dailyTs, "the daily bonus");
    // Read after the first-time branch has stored day 1, so a new player gets 1 here.
    currentDay = Settings::GetInt("CurrentDailyBonusDay");

    SetSoundState();
}

void GameStateManager::OnApplicationQuit() {
    // A duplicate never loaded a balance, so its cash of 0 must not overwrite the real one.
    if (_instance.get() == this) Settings::SetFloat("gameCoins", gameCoins);
}

bool GameStateManager::Commit(const std::string& what, const std::function<void()>& fn,
                              const CounterChanges* counters) {
    // These copies serve twice: as the base for the ledger's difference (25 before and 27.5 after
    // gives a line of 2.5) and as the values to return to on failure. Other memory that fn changes
    // is not restored here.
    const float cash = gameCoins;
    const std::int64_t gems = playerGems;
    const std::int64_t credits = GameManager::_credits;
    const bool stored = engine::Settings::Transaction([&] {
        fn();
        std::int64_t gained = 0;
        if (__builtin_sub_overflow(playerGems, gems, &gained)) gained = playerGems > gems ? INT64_MAX : INT64_MIN;
        WriteLedger(what, static_cast<double>(gameCoins) - static_cast<double>(cash), gained, counters);
    });
    if (stored) return true;
    gameCoins = cash;
    playerGems = gems;
    // Set directly, because the setter would write cash back to the store.
    if (GameManager::Instance()) GameManager::_credits = credits;
    RefreshReadouts();
    return false;
}

// Must run in the transaction that drops the original record. A count not present yet starts at 0,
// so its first call stores 1; an unreadable balance is left untouched.
void GameStateManager::CarryIntoLedger(double cash, const std::string& what) {
    auto carried = ReadCarried();
    if (!carried) return;
    (*carried)["cash"] = (*carried)["cash"].get<double>() + cash;
    (*carried)[what] = carried->value(what, std::int64_t{0}) + 1;
    WriteCarried(*carried);
}

void GameStateManager::RefreshReadouts() {
    readouts::ShowCash();
    readouts::ShowGems();
}

void GameStateManager::AddCoins(float coins) {
    gameCoins = gameCoins + coins;
    Settings::SetFloat("gameCoins", gameCoins);
    // Straight into the field: the setter would write the truncated credits back
    // over the cash just stored.
    if (GameManager::Instance()) GameManager::_credits = money::CreditsFromCash(gameCoins);
    readouts::ShowCash();
}

// Takes hundredths, so 1250 becomes 12.5. GameManager's credits and the cash readout are left to
// the caller.
void GameStateManager::updateCredits(std::int64_t credits) {
    gameCoins = static_cast<float>(credits) / 100.0f;
    Settings::SetFloat("gameCoins", gameCoins);
}

void GameStateManager::AddGems(std::int32_t gems) {
    playerGems = HeldGems(playerGems, gems);
    readouts::ShowGems();
    Settings::SetString("gameGems", std::to_string(playerGems));
    Settings::Save();
}

void GameStateManager::DeductGems(std::int32_t gems) {
    // Widened before negating, since the smallest 32-bit value has no positive counterpart. The
    // result stops at 0: 3 gems less 5 leaves 0.
    playerGems = std::max<std::int64_t>(0, HeldGems(playerGems, -static_cast<std::int64_t>(gems)));
    readouts::ShowGems();
    Settings::SetString("gameGems", std::to_string(playerGems));
}

std::string GameStateManager::FormatCountdown(std::int32_t seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02ds", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
    return buf;
}

GameStateManager::Countdown GameStateManager::RemainingTime(std::int64_t since, bool& first) {
    // The low 32 bits of both moments, subtracted with wrap-around.
    const auto now = static_cast<std::uint32_t>(engine::Clock::UnixSeconds());
    // For a moment 1000 seconds ago, elapsed is 1000 and remaining 85400, shown as 23:43:20s.
    const auto elapsed = static_cast<std::int32_t>(now - static_cast<std::uint32_t>(since));
    const auto remaining =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(dayTime) - static_cast<std::uint32_t>(elapsed));
    // Remaining time of exactly 0 still shows as a countdown; the reward is ready one second
    // later.
    if (remaining < 0 || first) {
        first = false;
        return {"Collect", true};
    }
    return {FormatCountdown(remaining), false};
}

// The flag is passed by reference, so the first call clears the member itself.
GameStateManager::Countdown GameStateManager::SpinCountdown() { return RemainingTime(lastTime, firstSpin); }

GameStateManager::Countdown GameStateManager::DailyBonusCountdown() {
    return RemainingTime(dailyBonusLastTime, firstDailyBonus);
}

void GameStateManager::ResetBonus() {
    Settings::SetInt("CurrentDailyBonusDay", 1);
    Settings::SetString("DayOfLastPlayedTs", std::to_string(engine::Clock::UnixSeconds()));
}

void GameStateManager::DismissCurrentgame() {
    if (currentCanvas) engine::Destroy(currentCanvas.get());
}

void GameStateManager::ApplySoundIcon(bool soundOn) { readouts::ShowSoundSwitch(soundOn); }

void GameStateManager::SetSoundState() {
    if (Settings::HasKey("soundsEnabled")) {
        soundsEnabled = Settings::GetInt("soundsEnabled", 1);
    } else {
        soundsEnabled = 1;
        Settings::SetInt("soundsEnabled", 1);
    }
    // Any stored value other than 1 counts as muted.
    const bool on = soundsEnabled == 1;
    if (auto* audio = AudioController::Instance()) {
        if (on)
            audio->UnMuteAllAudio();
        else
            audio->MuteAllAudio();
    }
    ApplySoundIcon(on);
}

void GameStateManager::ChangeSoundState() {
    soundsEnabled = soundsEnabled == 1 ? 0 : 1;
    ApplySoundIcon(soundsEnabled == 1);
    // Must be stored before SetSoundState, which reads the setting again and would otherwise bring
    // back the old state.
    Settings::SetInt("soundsEnabled", soundsEnabled);
    SetSoundState();
}

engine::GameObject* BuildGameStateManager() {
    auto* go = engine::GameObject::Create("GameStateManager");
    go->AddComponent<GameStateManager>();
    return go;
}
