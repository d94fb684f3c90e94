#include "lobby/LobbyManager.h"

#include "core/GameStateManager.h"
#include "core/Money.h"
#include "lobby/CoinsDenominations.h"
#include "shell/Alert.h"
#include "shell/AudioController.h"

void LobbyManager::UpdateCoinsText() {
    auto* wallet = GameStateManager::Instance();
    const float cash = wallet ? wallet->gameCoins : 0.0f;
    if (coinsText) coinsText->text = "CASH: $" + money::FormatF2(cash);
    const float value = CoinsDenominations::Values()[CoinsDenominations::StoredIndex(0)];
    if (creditsText) creditsText->text = "CREDITS " + std::to_string(CoinsDenominations::DisplayedCredits(cash, value));
}

void LobbyManager::UpdateGemsText() {
    auto* wallet = GameStateManager::Instance();
    if (hudGems && wallet) hudGems->text = std::to_string(wallet->GetGemsCount());
}

void LobbyManager::UpdateBetText(const std::string& text) {
    if (betText) betText->text = text;
}

void LobbyManager::UpdateCreditsText(const std::string& text) {
    if (creditsText) creditsText->text = "CREDITS " + text;
}

void LobbyManager::StoreAction(int /*index*/) {
    PlayTap();
    // The store work selects the tab (index + 1) through StoreController.setSelectedTab.
    if (store) store->SetActive(true);
}

void LobbyManager::ShowAlert(const std::string& text) {
    if (!alertInstance) return;
    alertInstance->Updatetext(text);
    alertInstance->gameObject()->SetActive(true);
}
