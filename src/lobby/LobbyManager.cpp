/*
 * Runs the lobby screen: keeps its money labels and timed buttons current and answers its presses.
 * Start hides the popups, settles interrupted plays and sets the labels; from then on Update
 * refreshes the countdowns on a beat and LateUpdate rewrites the money labels every frame. The
 * wallet is the shared source of cash, gems and countdowns, and the actions hand work on to it,
 * the timer, the ads or a panel. isMainLobby tells which of the two button groups is on show and
 * so what Back does.
 */
#include "lobby/LobbyManager.h"

#include "core/AudioController.h"
#include "core/GameStateManager.h"
#include "core/Money.h"
#include "keno/KenoJournal.h"
#include "lobby/ButtonTimerScript.h"
#include "lobby/DailyBonusAlert.h"
#include "lobby/MiniGameParts.h"
#include "lobby/SpinToWin.h"
#include "lobby/Timer.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Tween.h"
#include "services/Admanager.h"
#include "services/StoreController.h"
#include "shell/Alert.h"
#include "table/CoinsDenominations.h"

void LobbyManager::Start() {
    // Hidden before the settling below, whose message may open the alert again.
    if (alertInstance) alertInstance->gameObject()->SetActive(false);
    if (quitPopup) quitPopup->SetActive(false);
    if (store) store->SetActive(false);
    if (coinsSelection) coinsSelection->SetActive(false);
    if (auto* audio = AudioController::Instance()) audio->PlayLobbyMusic("lobby_music2");
    if (auto* t = Timer::Instance()) t->lobby = Self<LobbyManager>();
    if (coinsSelection)
        if (auto* picker = coinsSelection->GetComponent<CoinsDenominations>()) picker->SetValues();
    UpdateCoinsText();
    UpdateGemsText();
    if (auto* wallet = GameStateManager::Instance()) wallet->SetSoundState();
    // A keno round cut short by a kill or a quit is paid before anything else is played.
    std::string settled = KenoJournal::SettleOpenRounds();
    if (const auto& refund = lobby::GetMiniGameParts().refundCutPlays) {
        const std::string refunded = refund();
        // The two messages share one alert, since a second ShowAlert would replace the first text.
        // The space goes in only when both have something to say.
        if (!refunded.empty()) settled += (settled.empty() ? "" : " ") + refunded;
    }
    if (!settled.empty()) ShowAlert(settled);
    // The daily buttons say at once whether they can be collected, not a second after entry.
    RefreshCountdowns();
}

void LobbyManager::Update() {
    timer += static_cast<float>(engine::Time::deltaTime);
    if (timer <= waitTime) return;
    // The remainder carries over, so the labels keep a one-second beat on uneven frames.
    timer -= waitTime;
    // One refresh a frame at most: with a waitTime of 1, a frame of 3.5 seconds leaves 2.5, which
    // the next frames work off.
    RefreshCountdowns();
}

void LobbyManager::RefreshCountdowns() {
    auto* wallet = GameStateManager::Instance();
    // Without a wallet the buttons and labels stay as they are.
    if (!wallet) return;
    const auto spin = wallet->SpinCountdown();
    if (spinButton) spinButton->interactable = spin.ready;
    if (spinTime) spinTime->text = spin.text;
    const auto daily = wallet->DailyBonusCountdown();
    if (dailyBonusButton) dailyBonusButton->interactable = daily.ready;
    if (dailyTime) dailyTime->text = daily.text;
}

void LobbyManager::ShowSoundSwitch(bool soundOn) {
    if (!SoundsButton) return;
    if (auto* image = SoundsButton->gameObject()->GetComponent<engine::Image>())
        image->sprite = soundOn ? soundsOff : soundsOn;
}

void LobbyManager::LateUpdate() {
    UpdateCoinsText();
    UpdateGemsText();
}

void LobbyManager::UpdateCoinsText() {
    auto* wallet = GameStateManager::Instance();
    const float cash = wallet ? wallet->gameCoins : 0.0f;
    if (coinsText) coinsText->text = "CASH: $" + money::FormatF2(cash);
    // With no stored choice this reads entry 0, not the picker's usual default of 2. StoredIndex
    // keeps within the list, so the lookup needs no check. Cash of 10 at a value of 0.25 shows 40
    // credits.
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

// Shares its label with UpdateCoinsText, so this text lasts until the next LateUpdate writes the
// computed credits.
void LobbyManager::UpdateCreditsText(const std::string& text) {
    if (creditsText) creditsText->text = "CREDITS " + text;
}

void LobbyManager::LobbyBannerAction(int index) {
    if (auto* wallet = GameStateManager::Instance()) {
        // One index serves as both game and theme, so the two enums and the banner buttons must
        // keep the same numbering. Both are set before the scene loads, so that they are in place
        // when it starts.
        wallet->gameType = static_cast<CurrentGameType>(index);
        wallet->currentTheme = static_cast<CurrentThemeType>(index);
    }
    PlayTap();
    engine::SceneManager::LoadScene("keno");
}

namespace {
// Free-credit videos are left out for paying players; their buttons say so instead of doing nothing.
bool SaysVideosAreOff(LobbyManager& lobby) {
    if (engine::Settings::GetInt("VIP_PLAYER", 0) != 1) return false;
    lobby.ShowAlert("Free-credit videos are off for players who have bought from the store. Thank you!");
    return true;
}
}  // namespace

void LobbyManager::VideoAction() {
    PlayTap();
    if (SaysVideosAreOff(*this)) return;
    if (auto* ads = Admanager::Instance()) ads->ShowInterstitial(true);
}

void LobbyManager::FreeCoinsAction() {
    PlayTap();
    if (SaysVideosAreOff(*this)) return;
    // Comes after the check for paying players, so a refused press does not start the wait. The
    // wait then starts whether or not a video can be shown.
    if (freeCoins)
        if (auto* wait = freeCoins->gameObject()->GetComponent<ButtonTimerScript>()) wait->ButtonClick();
    if (auto* ads = Admanager::Instance()) ads->ShowInterstitial(true);
}

void LobbyManager::InterstitialAction() { VideoAction(); }

void LobbyManager::OfferwallAction() {
    PlayTap();
    if (auto* ads = Admanager::Instance()) ads->ShowOfferwall();
}

void LobbyManager::StoreAction(int index) {
    PlayTap();
    if (!store) return;
    // The controller's tab is one above the button's index: index 0 selects tab 1. It is chosen
    // before the store appears, so the store opens on it.
    if (auto* controller = store->GetComponent<StoreController>()) controller->setSelectedTab(index + 1);
    store->SetActive(true);
}

void LobbyManager::SettingsAction() {
    PlayTap();
    if (settingsPanel) settingsPanel->SetActive(true);
}

void LobbyManager::BonusAction() {
    PlayTap();
    auto* wallet = GameStateManager::Instance();
    // The payment is measured as the change in cash around the timer's click: 12.5 before and 14.5
    // after means 2 was paid. No change means no bounce, sound or message.
    const float before = wallet ? wallet->gameCoins : 0.0f;
    if (auto* t = Timer::Instance()) t->ButtonClick();
    const float paid = wallet ? wallet->gameCoins - before : 0.0f;
    if (paid <= 0) return;
    // The chest opens with a bounce and says what it held.
    if (bonusButton) {
        engine::GameObject* chest = bonusButton->gameObject();
        chest->transform.localScale = {1.35f, 1.35f};
        // The scale jumps to 1.35 first, and the tween brings it back to 1.0 in 0.6 seconds.
        engine::Tween::Scale(chest, 1.0f, 0.6f)->SetEase(engine::Ease::OutBounce);
    }
    if (auto* audio = AudioController::Instance()) audio->playSfx("win3", 2);
    // The 5 minutes are plain text and do not follow the timer's wait, so a change of that wait
    // must be made here too.
    ShowAlert("The chest held $" + money::FormatF2(paid) + "! The next one opens in 5 minutes.");
}

void LobbyManager::ShowAlert(const std::string& text) {
    // Without an alert the message is dropped.
    if (!alertInstance) return;
    alertInstance->Updatetext(text);
    alertInstance->gameObject()->SetActive(true);
}

void LobbyManager::showCoinsSelection() {
    PlayTap();
    if (!coinsSelection) return;
    coinsSelection->SetActive(true);
    if (auto* picker = coinsSelection->GetComponent<CoinsDenominations>()) picker->SetValues();
}

void LobbyManager::DisableFreeCoins() {}

void LobbyManager::ShowDailyCoins() {
    if (!dailyBonus) return;
    dailyBonus->SetActive(true);
    // The popup is reused, and the day may have moved on since its text was last written.
    if (auto* alert = dailyBonus->GetComponent<DailyBonusAlert>()) alert->RefreshUI();
}

void LobbyManager::DisableDailyBonus() {
    if (dailyBonus) dailyBonus->SetActive(false);
}

void LobbyManager::ShowSpinWheel() {
    if (spinWheel) spinWheel->SetActive(true);
}

void LobbyManager::ShowSpinner() { SpinToWin::Show(); }

void LobbyManager::DisableSpinWheel() {
    if (spinWheel) spinWheel->SetActive(false);
}

void LobbyManager::ResetStrip() {
    if (lobby1.empty() || !lobby1.front()) return;
    // The strip is reached as the parent of the first main-lobby entry. Only its x goes back to 0,
    // so a group just switched in is not left scrolled sideways; its height is kept.
    if (auto* strip = lobby1.front()->parent()) {
        const engine::Vec2 p = strip->WorldPosition();
        strip->SetWorldPosition({0, p.y});
    }
}

// The mirror of HideMiniLobby: a widget switched or a padding set in one has to be put back in the
// other.
void LobbyManager::ShowMiniLobby() {
    ResetStrip();
    isMainLobby = false;
    currentCanvasIndex = 0;
    if (homeButton) homeButton->SetActive(true);
    if (SoundsButton) SoundsButton->gameObject()->SetActive(false);
    if (layoutGroup) layoutGroup->paddingLeft = 0;
    for (auto& g : lobby1)
        if (g) g->SetActive(false);
    for (auto& g : lobby2)
        if (g) g->SetActive(true);
}

void LobbyManager::HideMiniLobby() {
    ResetStrip();
    if (SoundsButton) SoundsButton->gameObject()->SetActive(true);
    if (layoutGroup) layoutGroup->paddingLeft = -20;
    if (homeButton) homeButton->SetActive(false);
    isMainLobby = true;
    for (auto& g : lobby2)
        if (g) g->SetActive(false);
    // The templates are builders, not objects on the screen: nothing of theirs to hide.
    for (auto& g : lobby1)
        if (g) g->SetActive(true);
    // Runs on each return to the main lobby, including one made through BackAction.
    if (auto* ads = Admanager::Instance()) ads->ShowInterstitial(true);
}

void LobbyManager::MiniGameButtonAction(int buttonIndex) {
    // Buttons count from 1 and the list from 0, so button 3 opens entry 2. Zero, negative and too
    // large numbers are logged and change nothing.
    if (buttonIndex < 1 || buttonIndex > static_cast<int>(miniGamesCanvasList.size())) {
        engine::Log::Error("Mini-game button " + std::to_string(buttonIndex) + " has no game");
        return;
    }
    currentCanvasIndex = buttonIndex - 1;
    const auto& tpl = miniGamesCanvasList[static_cast<size_t>(currentCanvasIndex)];
    if (!tpl) {
        // The list of names may be shorter than the list of games, so it has its own bounds check
        // and a general name to fall back on.
        const std::string name = static_cast<size_t>(currentCanvasIndex) < miniGameNames.size()
                                     ? miniGameNames[static_cast<size_t>(currentCanvasIndex)]
                                     : "This game";
        ShowAlert(name + " is coming soon!");
        return;
    }
    engine::GameObject* clone = engine::Instantiate(tpl, nullptr);
    if (!clone) return;
    clone->SetActive(true);
    // The wallet keeps a handle to the opened game, which has no parent in the lobby.
    if (auto* wallet = GameStateManager::Instance()) wallet->currentCanvas = clone->handle();
}

void LobbyManager::ChangeSoundState() {
    if (auto* wallet = GameStateManager::Instance()) wallet->ChangeSoundState();
}

void LobbyManager::BackAction() {
    // From the mini lobby, Back first returns to the main one; a further press there brings up the
    // quit popup, and only QuitAction ends the application.
    if (!isMainLobby) {
        PlayTap();
        HideMiniLobby();
        return;
    }
    if (quitPopup) quitPopup->SetActive(true);
}

void LobbyManager::QuitAction() {
    PlayTap();
    engine::Engine::ApplicationQuit();
}

void LobbyManager::HideQuitPopup() {
    PlayTap();
    if (quitPopup) quitPopup->SetActive(false);
}
