#include <iostream>

#include "Commands.h"

namespace app {

int RunSettings(const SettingsOptions&) {
    std::cerr << "amberdraw settings: not available yet in this build\n";
    return 2;
}

}  // namespace app
