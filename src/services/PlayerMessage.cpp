/*
 * Hands a service's message straight on to the readouts' message display.
 */
#include "services/PlayerMessage.h"

#include "core/Readouts.h"

namespace services {

void ShowPlayerMessage(const std::string& message) { readouts::ShowMessage(message); }

}  // namespace services
