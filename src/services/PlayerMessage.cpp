#include "services/PlayerMessage.h"

#include "lobby/LobbyManager.h"
#include "lobby/Timer.h"
#include "table/UIManager.h"

namespace services {

void ShowPlayerMessage(const std::string& message) {
    if (auto* lobby = Timer::RegisteredLobby())
        lobby->ShowAlert(message);
    else if (auto* ui = UIManager::Instance())
        ui->ShowAlert(message);
}

}  // namespace services
