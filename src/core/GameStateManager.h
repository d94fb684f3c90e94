#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/GameTypes.h"
#include "platform/GameObject.h"

// The wallet: cash, gems, the lobby's picks, the daily timers and the sound
// switch. Long-lived; the first instance survives scene loads and later ones
// destroy themselves.
class GameStateManager : public engine::Component {
public:
    float gameCoins = 0;
    CurrentGameType gameType = CurrentGameType::kNone;
    static engine::Handle<GameStateManager> _instance;
    CurrentThemeType currentTheme = CurrentThemeType::kNone;
    std::int32_t currentDay = 0;
    std::int32_t dayTime = 86400;
    bool firstSpin = false;
    bool firstDailyBonus = false;
    engine::Handle<engine::GameObject> currentCanvas;
    std::int64_t playerGems = 0;
    std::int64_t lastTime = 0;
    std::int64_t dailyBonusLastTime = 0;
    std::int32_t soundsEnabled = 1;

    static GameStateManager* Instance() { return _instance.get(); }

    // Runs fn, a payout and the records that it was paid (moments, days, flags), as one transaction of the
    // store, with a line of the ledger naming it (what). When that cannot be stored nothing of it is kept:
    // the wallet goes back to what it held, its readouts show that, and the result is false.
    // Counters (a mini-game's, by stored key) that fn changes are written into *counters by fn, for the ledger line.
    using CounterChanges = std::map<std::string, std::int64_t>;
    bool Commit(const std::string& what, const std::function<void()>& fn, const CounterChanges* counters = nullptr);
    // The store's record of every payout and charge: kind "ledger", one JSON line each ({"what", "cash", "gems",
    // "at"}, and "counters" {key: change} when counters moved), so the books can be checked: the wallet and
    // every counter are their start plus the ledger.
    static constexpr const char* kLedgerRecords = "ledger";
    // The ledger keeps its newest lines; older ones are folded into one carried balance (kind "ledgerCarried",
    // id "balance": the same money fields, "lines" folded and "through", the last line's number) in the
    // transaction that writes the new line, so the books still add up.
    static constexpr const char* kLedgerCarried = "ledgerCarried";
    static inline std::int64_t ledgerKept = 1000;
    // Folds money recorded elsewhere and dropped from the store (a keno round's record) into the carried
    // balance; `what` names the count it adds to. In the transaction that drops it.
    static void CarryIntoLedger(double cash, const std::string& what);
    void AddCoins(float coins);
    void updateCredits(std::int64_t credits);
    void AddGems(std::int32_t gems);
    void DeductGems(std::int32_t gems);
    std::int64_t GetGemsCount() const { return playerGems; }
    // What a daily timer shows, and whether its reward can be collected now. Asking
    // uses up a first-time "Collect".
    struct Countdown {
        std::string text;
        bool ready = false;
    };
    Countdown SpinCountdown();
    Countdown DailyBonusCountdown();
    std::string GetSpinRemainingTime() { return SpinCountdown().text; }
    std::string GetDailyBonusRemainingTime() { return DailyBonusCountdown().text; }
    void ResetBonus();
    void DismissCurrentgame();
    void SetSoundState();
    void ChangeSoundState();

    void Awake() override;
    void OnApplicationQuit() override;

    // h:mm:ss + "s" for a non-negative number of seconds (3725 -> 1:02:05s).
    static std::string FormatCountdown(std::int32_t seconds);

private:
    void RefreshReadouts();
    Countdown RemainingTime(std::int64_t since, bool& first);
    void ApplySoundIcon(bool soundOn);
};

// The wallet's persistent object, for the scene builders.
engine::GameObject* BuildGameStateManager();
