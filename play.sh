#!/bin/sh
# Builds the game and runs it in a window; arguments go to `amberdraw play`.
set -e
cd "$(dirname "$0")"
scripts/build.sh build
exec build/amberdraw play "$@"
