/*
 * Runs the given script files through one ScriptRunner; any failure makes the status 1.
 */
#include <iostream>

#include "Commands.h"
#include "ScriptRunner.h"

namespace app {

int RunScript(const ScriptOptions& o) {
    ScriptRunner runner({o.dataDir, o.seed, o.dt, o.render}, std::cout, std::cerr);
    return runner.RunAll(o.files).failed == 0 ? 0 : 1;
}

}  // namespace app
