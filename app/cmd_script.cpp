#include <iostream>

#include "Commands.h"

namespace app {

int RunScript(const ScriptOptions&) {
    std::cerr << "amberdraw script: not available yet in this build\n";
    return 2;
}

}  // namespace app
