#!/bin/sh
# Builds the game and runs every test; set BUILD_DIR and CMAKE_ARGS for other builds.
set -e
cd "$(dirname "$0")"
dir=${BUILD_DIR:-build}
# Warnings are errors here (and so in CI); a user's plain build only shows them.
# shellcheck disable=SC2086
scripts/build.sh "$dir" -DAMBER_WERROR=ON $CMAKE_ARGS
cd "$dir"
ctest --output-on-failure -j "${AMBER_JOBS:-$(nproc)}"
