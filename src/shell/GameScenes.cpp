#include "shell/GameScenes.h"

namespace shell {

void RegisterGameScenes() {
    // Each subsystem adds its scene here as it lands.
}

}  // namespace shell
