#!/bin/sh
# Formats C++ files with the project's .clang-format: the files given, else every tracked one.
# --check only reports the files a run would change (exit 1 when there are any).
set -e
cd "$(dirname "$0")/.."
check=0
if [ "$1" = "--check" ]; then
  check=1
  shift
fi
if [ $# -eq 0 ]; then
  set -- $(git ls-files 'src/*.cpp' 'src/*.h' 'app/*.cpp' 'app/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'tools/*.cpp')
fi
status=0
for f in "$@"; do
  if [ $check -eq 1 ]; then
    if ! clang-format "$f" | cmp -s "$f" -; then
      echo "$f"
      status=1
    fi
  else
    clang-format -i "$f"
  fi
done
exit $status
