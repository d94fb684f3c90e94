/*
 * Passes each readout call to the lobby or the table through two finder functions. The finders are
 * asked again on every call and the screen they return is not kept, so a screen may come and go
 * between calls. A finder that is unset or returns null counts as no screen, and the call then
 * does nothing.
 */
#include "core/Readouts.h"

namespace readouts {
namespace {
Finder gLobby = nullptr;
Finder gTable = nullptr;

ReadoutScreen* Lobby() { return gLobby ? gLobby() : nullptr; }
ReadoutScreen* Table() { return gTable ? gTable() : nullptr; }

// The lobby while it is up, else the table.
ReadoutScreen* Screen() {
    if (auto* lobby = Lobby()) return lobby;
    return Table();
}
}  // namespace

void SetLobbyFinder(Finder find) { gLobby = find; }
void SetTableFinder(Finder find) { gTable = find; }

void ShowCash() {
    if (auto* lobby = Lobby()) lobby->ShowCash();
    if (auto* table = Table()) table->ShowCash();
}

void ShowGems() {
    if (auto* s = Screen()) s->ShowGems();
}

void ShowBet(const std::string& bet, const std::string& credits) {
    if (auto* s = Screen()) s->ShowBet(bet, credits);
}

void ShowMessage(const std::string& text) {
    if (auto* s = Screen()) s->ShowMessage(text);
}

void OpenStore() {
    if (auto* s = Screen()) s->OpenStore();
}

void ShowSoundSwitch(bool soundOn) {
    if (auto* s = Screen()) s->ShowSoundSwitch(soundOn);
}

void ShowCoinIndex(int index) {
    if (auto* s = Screen()) s->ShowCoinIndex(index);
}

void HideFreeCoins() {
    if (auto* s = Screen()) s->HideFreeCoins();
}

// A lobby that is up but has no coin value does not end the search, so this asks the table next
// instead of going through Screen().
std::optional<float> CoinValue() {
    if (auto* lobby = Lobby())
        if (auto v = lobby->PlayedCoinValue()) return v;
    if (auto* table = Table()) return table->PlayedCoinValue();
    return std::nullopt;
}

}  // namespace readouts
