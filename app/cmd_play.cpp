#include <iostream>

#include "Commands.h"

namespace app {

int RunPlay(const PlayOptions&) {
    std::cerr << "amberdraw play: not available yet in this build\n";
    return 2;
}

}  // namespace app
