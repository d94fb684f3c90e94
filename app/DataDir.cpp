/*
 * Picks the data directory from the environment, treating an empty variable as unset, with a
 * relative path as the last resort.
 */
#include <cstdlib>
#include <string>

#include "Commands.h"

namespace app {

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/amberdraw";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/amberdraw";
    return ".amberdraw";
}

}  // namespace app
