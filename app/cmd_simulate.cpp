#include <iostream>

#include "Commands.h"

namespace app {

int RunSimulate(const SimulateOptions&) {
    std::cerr << "amberdraw simulate: not available yet in this build\n";
    return 2;
}

}  // namespace app
