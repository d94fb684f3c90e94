#include <iostream>

#include "Commands.h"

namespace app {

int RunRtp(const RtpOptions&) {
    std::cerr << "amberdraw rtp: not available yet in this build\n";
    return 2;
}

}  // namespace app
