/*
 * Pays a daily reward from a fixed table and builds the popup that offers it. The popup's buttons
 * call CollectRewards, plain or doubled, or DismissAction. CollectRewards takes the day from the
 * shared wallet, commits the payment together with the next day, and only then updates the
 * wallet's fields and hides the popup. The amounts announced, paid and listed come from
 * GetRewardsForDay, so they agree.
 */
#include "lobby/DailyBonusAlert.h"

#include <string>

#include "core/GameStateManager.h"
#include "core/Money.h"
#include "lobby/MiniGameParts.h"
#include "lobby/Timer.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Widgets.h"
#include "services/Admanager.h"
#include "services/PlayerMessage.h"

namespace {
// Indexed by day minus 1. A change of length also needs the bounds in GetRewardsForDay, the wrap
// in NextDay and the day loop in BuildDailyBonus to change.
constexpr std::int32_t kRewards[] = {1, 3, 5, 7, 10, 12, 15};
}

std::int32_t DailyBonusAlert::GetRewardsForDay(std::int32_t day) {
    // Day 1 is answered here and not from the table, so changing the table's first entry alone
    // would not change what day 1 pays. Day 4 reads entry 3 and pays 7.
    if (day < 2 || day > 7) return 1;
    return kRewards[day - 1];
}

// A stored day below 1 (only from a damaged store) restarts the cycle too, rather
// than paying day 1 for every step back up to it.
std::int32_t DailyBonusAlert::NextDay(std::int32_t day) { return day < 1 || day + 1 >= 8 ? 1 : day + 1; }

void DailyBonusAlert::Start() { RefreshUI(); }

void DailyBonusAlert::RefreshUI() {
    auto* wallet = GameStateManager::Instance();
    // Without a wallet the text keeps what it last showed.
    if (!wallet || !rewardsText) return;
    const std::int32_t day = wallet->currentDay;
    rewardsText->text = "Here is your reward for Day" + std::to_string(day) + ": $" +
                        money::FormatG(static_cast<float>(GetRewardsForDay(day)));
}

void DailyBonusAlert::CollectRewards(bool doubleRewards) {
    auto* wallet = GameStateManager::Instance();
    if (!wallet) {
        engine::Log::Error("Daily bonus: no wallet, nothing collected");
        return;
    }
    float reward = static_cast<float>(GetRewardsForDay(wallet->currentDay));
    if (doubleRewards) {
        // The video only decorates the offer: the doubled amount is paid whatever it does.
        if (auto* ads = Admanager::Instance()) ads->ShowInterstitial(false);
        // Day 5 pays 10, or 20 when doubled.
        reward *= 2;
    }
    const std::int64_t now = engine::Clock::UnixSeconds();
    // Worked out once, so the stored day and the wallet's field set after the commit are the same:
    // 3 goes to 4, 7 goes to 1.
    const std::int32_t next = NextDay(wallet->currentDay);
    // The reward, its moment and the next day land together: a kill between
    // them could otherwise pay the same day twice.
    const bool stored = wallet->Commit("daily bonus", [&] {
        wallet->AddCoins(reward);
        engine::Settings::SetString("DailyBonusTs", std::to_string(now));
        engine::Settings::SetInt("CurrentDailyBonusDay", next);
    });
    // On failure the wallet's day and time stay as they were and the popup stays open, so the same
    // reward can be tried again.
    if (!stored) {
        services::ShowPlayerMessage(services::kRewardNotSaved);
        return;
    }
    engine::Settings::Save();
    // These fields follow the commit, so memory never moves on to a day that was not stored.
    wallet->dailyBonusLastTime = now;
    wallet->currentDay = next;
    DismissAction();
}

void DailyBonusAlert::DismissAction() { gameObject()->SetActive(false); }

engine::GameObject* BuildDailyBonus(engine::GameObject* parent) {
    using engine::Color;
    using namespace engine::ui;
    // Keeps the lobby's buttons from taking presses under the popup.
    auto* cover = engine::BlockingPanel::Cover(parent, "dailyBonus");
    auto* root = cover->gameObject();
    auto* alert = root->AddComponent<DailyBonusAlert>();
    auto* panel = Panel(root, "dailyBonusPanel", {0, 0}, {1000, 680}, "Sprites/panelDailyBonus", Color::White());
    Label(panel, "dailyBonusTitle", {0, 290}, {900, 80}, "DAILY BONUS", 56, engine::ui::kGold)->bold = true;
    auto* text = Label(panel, "rewardsText", {0, 90}, {900, 160}, "", 44);
    // RefreshUI writes through this handle and returns without doing anything while it is unset.
    alert->rewardsText = text->Self<engine::Text>();
    Label(panel, "dailyBonusHint", {0, -20}, {900, 60}, "Come back every day: the reward grows for seven days.", 28,
          Color{1, 1, 1, 0.8f});

    // The flag is bound when the button is made: false here pays the plain amount, true on the
    // second button doubles it.
    auto* collect = MakeButton(panel, "collectButton", {-220, -200}, {360, 130}, "Sprites/buttonGreen",
                               Call(alert, &DailyBonusAlert::CollectRewards, false));
    Label(collect->gameObject(), "collectText", {0, 0}, {340, 120}, "COLLECT", 44);
    auto* twice = MakeButton(panel, "collectDoubleButton", {220, -200}, {360, 130}, "Sprites/buttonGold",
                             Call(alert, &DailyBonusAlert::CollectRewards, true));
    Label(twice->gameObject(), "collectDoubleText", {30, 0}, {280, 120}, "x2 VIDEO", 44);
    Panel(twice->gameObject(), "collectDoubleIcon", {-130, 0}, {70, 70}, "Sprites/iconVideo", Color::White(), false);
    cover->closeButton = MakeButton(panel, "closeButton", {450, 290}, {90, 90}, "Sprites/iconClose",
                                    Call(alert, &DailyBonusAlert::DismissAction))
                             ->Self<engine::Button>();
    Label(panel, "fixedPrizeText", {0, -300}, {900, 40}, "Fixed prizes: nothing here is left to chance.", 24,
          Color{1, 1, 1, 0.7f});

    // Neither the daily bonus nor the chest draws its prize; the odds control says what each pays.
    std::vector<std::string> lines;
    // The amounts are asked for rather than typed in, so the list follows any change to the
    // rewards.
    for (std::int32_t day = 1; day <= 7; ++day)
        lines.push_back("Daily bonus, day " + std::to_string(day) + ": $" +
                        money::FormatG(static_cast<float>(DailyBonusAlert::GetRewardsForDay(day))) +
                        " (twice with a video)");
    lines.push_back("Chest, each time it opens: $" + money::FormatG(Timer::kChestPrize));
    // The prize panel is an optional part; without it the popup is built and works, only without
    // the list.
    if (const auto& parts = lobby::GetMiniGameParts(); parts.fixedPrizePanel)
        parts.fixedPrizePanel(root, panel, {-400, 290}, "Daily bonus and chest", lines);

    // The popup starts hidden. LobbyManager::ShowDailyCoins shows it and refreshes the text for
    // the current day.
    root->SetActive(false);
    return root;
}
