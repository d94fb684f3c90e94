#pragma once
#include <optional>
#include <string>

// What the wallet, the coin picker, the store, the ads and the player messages show
// goes one way: to the lobby while one is registered, else to the table, else nowhere.
// The lobby and the table each answer as a screen; the callers know neither.
class ReadoutScreen {
public:
    virtual void ShowCash() {}
    virtual void ShowGems() {}
    virtual void ShowBet(const std::string& /*bet*/, const std::string& /*credits*/) {}
    virtual void ShowMessage(const std::string& /*text*/) {}
    virtual void OpenStore() {}
    virtual void ShowSoundSwitch(bool /*soundOn*/) {}
    virtual void ShowCoinIndex(int /*index*/) {}
    virtual void HideFreeCoins() {}
    // The coin value this screen plays with, when it has one.
    virtual std::optional<float> PlayedCoinValue() const { return std::nullopt; }

protected:
    ~ReadoutScreen() = default;
};

namespace readouts {

// How the lobby and the table find their screen while it is up (nullptr when not).
using Finder = ReadoutScreen* (*)();
void SetLobbyFinder(Finder find);
void SetTableFinder(Finder find);

// The cash goes to every screen that is up, so neither shows a stale balance.
void ShowCash();
void ShowGems();
void ShowBet(const std::string& bet, const std::string& credits);
void ShowMessage(const std::string& text);
void OpenStore();
void ShowSoundSwitch(bool soundOn);
void ShowCoinIndex(int index);
void HideFreeCoins();
// The first answer of the lobby, then the table.
std::optional<float> CoinValue();

}  // namespace readouts
