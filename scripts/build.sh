#!/bin/sh
# Configures and builds into $1 (default build/); extra arguments go to CMake.
set -e
cd "$(dirname "$0")/.."
"$(pwd)/scripts/deps.sh"
dir=${1:-build}
[ $# -gt 0 ] && shift
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j "${AMBER_JOBS:-$(nproc)}"
