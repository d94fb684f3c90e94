#pragma once
#include <string>

namespace services {

// The store's and the ads' word to the player: the lobby's message box when a
// lobby is on screen, else the table's, else nowhere.
void ShowPlayerMessage(const std::string& message);

}  // namespace services
