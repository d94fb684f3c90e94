#include <iostream>

#include "Commands.h"

namespace app {

int RunPokerEval(const PokerEvalOptions&) {
    std::cerr << "amberdraw poker eval: not available yet in this build\n";
    return 2;
}

}  // namespace app
