#!/bin/sh
# Builds the game and runs it in a window; arguments go to `amberdraw play`.
# With --web: builds the web version into build-web/ and serves it on localhost (PORT, default 8000).
set -e
cd "$(dirname "$0")"
if [ "$1" = "--web" ]; then
  scripts/build-web.sh build-web
  port=${PORT:-8000}
  echo "Amber Draw is at http://localhost:$port/ (Ctrl-C stops it)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
fi
scripts/build.sh build
exec build/amberdraw play "$@"
