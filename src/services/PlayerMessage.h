#pragma once
#include <string>

namespace services {

// The store's and the ads' word to the player: the lobby's message box when a
// lobby is on screen, else the table's, else nowhere.
void ShowPlayerMessage(const std::string& message);

// What the player is told when a payout could not be stored and so was not made.
inline constexpr const char* kRewardNotSaved =
    "Your reward could not be saved, so nothing was paid. Free some space on your device and try again.";
inline constexpr const char* kPlayNotSaved =
    "Your play could not be saved, so nothing was charged. Free some space on your device and try again.";
inline constexpr const char* kPurchaseNotSaved =
    "Your purchase could not be saved, so nothing was paid yet. It stays pending and is delivered when the game "
    "can save it.";

}  // namespace services
