#pragma once

namespace lobby {

// Builds the scene "Lobby": the long-lived services it needs (a duplicate of one
// that already lives destroys itself), the lobby screen with its DESIGN names,
// and the popups: daily bonus, prize wheels, coin picker, store and message box.
void BuildLobbyScene();

}  // namespace lobby
