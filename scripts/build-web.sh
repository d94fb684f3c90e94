#!/bin/sh
# Builds, for the web, every library the game links, from Debian's own source packages, into a
# prefix cached outside the repository: a library already there is not built again.
# Then builds the game into build-web/ (the page, the WebAssembly, the assets, the manifest):
#   scripts/build-web.sh [OUT]     the game into OUT (default build-web)
#   scripts/build-web.sh --libs    the libraries only
# Set AMBER_WEB_CACHE to move the cache, AMBER_JOBS for the parallel jobs (default 4).
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CACHE=${AMBER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/amberdraw-web}
PREFIX=$CACHE/prefix
SRC=$CACHE/src
STAMPS=$PREFIX/.built
JOBS=${AMBER_JOBS:-4}

# Debian's Emscripten wants Debian's python and node modules; its cache is frozen, so no ports.
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs
unset EM_CACHE

web_deps() {
  # The last three are for the browser test (tests/web/browser_test.py).
  pkgs="emscripten dpkg-dev tcl cmake make g++ fonts-dejavu-core python3 chromium chromium-driver python3-selenium"
  missing=""
  for p in $pkgs; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
}

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

# name:source-package:the native package it matches, in build order (each needs only those before it).
LIBS="zlib:zlib:zlib1g-dev libpng:libpng1.6:libpng-dev freetype:freetype:libfreetype-dev \
sdl2:libsdl2:libsdl2-dev sdl2_image:libsdl2-image:libsdl2-image-dev sdl2_ttf:libsdl2-ttf:libsdl2-ttf-dev \
sdl2_mixer:libsdl2-mixer:libsdl2-mixer-dev sqlite:sqlite3:libsqlite3-dev box2d:box2d:libbox2d-dev \
fmt:fmtlib:libfmt-dev spdlog:spdlog:libspdlog-dev json:nlohmann-json3:nlohmann-json3-dev \
cli11:cli11:libcli11-dev sodium:libsodium:libsodium-dev"
# Bump when a recipe below changes, so cached libraries are rebuilt.
RECIPES=1

built() { [ -f "$STAMPS/$1.$RECIPES" ]; }

# Adds a deb-src entry for the archives apt already uses, for as long as the download takes.
SRC_LIST=/etc/apt/sources.list.d/amberdraw-web-src.sources
remove_src_list() {
  if [ -f "$SRC_LIST" ]; then
    $SUDO rm -f "$SRC_LIST"
    $SUDO apt-get update -qq || true
  fi
}

fetch_sources() {
  need=""
  for entry in $LIBS; do
    name=${entry%%:*} rest=${entry#*:}
    built "$name" || [ -d "$SRC/$name" ] || need="$need $rest"
  done
  [ -z "$need" ] && return 0
  mkdir -p "$SRC/debs"
  trap remove_src_list EXIT INT TERM
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ "$f" = "$SRC_LIST" ] && continue
      sed -n '/^Types:.*\bdeb\b/,/^$/p' "$f" 2>/dev/null | sed 's/^Types:.*/Types: deb-src/'
      echo
    done
    if [ -f /etc/apt/sources.list ]; then
      grep -E '^deb\s' /etc/apt/sources.list | while read -r _ rest; do
        uri=$(echo "$rest" | sed 's/\[[^]]*\] *//' | awk '{print $1}')
        suite=$(echo "$rest" | sed 's/\[[^]]*\] *//' | awk '{print $2}')
        comps=$(echo "$rest" | sed 's/\[[^]]*\] *//' | cut -d' ' -f3-)
        printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n' "$uri" "$suite" "$comps"
      done
    fi
  } | grep -v '^#' | $SUDO tee "$SRC_LIST" >/dev/null
  $SUDO apt-get update -qq
  # The version the native build links when the archive still has it, else the newest one that
  # downloads (a mirror may list sources it does not hold).
  [ -z "$SUDO" ] && sandbox="-o APT::Sandbox::User=root" || sandbox=""
  for item in $need; do
    pkg=${item%%:*}
    vers="$(dpkg-query -W -f='${source:Version}' "${item#*:}" 2>/dev/null || true)
$(apt-cache showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -r -V)"
    ok=""
    for ver in $vers; do
      if (cd "$SRC/debs" && apt-get source $sandbox --download-only -qq "$pkg=$ver" >/dev/null 2>&1); then
        ok=1 && break
      fi
    done
    [ -n "$ok" ] || { echo "web: no source of $pkg could be downloaded" >&2; exit 1; }
  done
  remove_src_list
  trap - EXIT INT TERM
  for entry in $LIBS; do
    name=${entry%%:*} rest=${entry#*:}
    built "$name" || [ -d "$SRC/$name" ] || unpack "$name" "${rest%%:*}"
  done
}

# Unpacks with Debian's patches applied.
unpack() {
  dsc=$(ls -t "$SRC/debs/$2"_*.dsc | head -n 1)
  rm -rf "$SRC/unpack" && mkdir -p "$SRC/unpack"
  dpkg-source --no-check -x "$dsc" "$SRC/unpack/tree" >/dev/null
  mv "$SRC/unpack/tree" "$SRC/$1" && rm -rf "$SRC/unpack"
}

cmake_lib() {
  name=$1; shift
  rm -rf "$CACHE/build/$name"
  emcmake cmake -S "$SRC/$name" -B "$CACHE/build/$name" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0074=NEW --no-warn-unused-cli "$@" >/dev/null
  cmake --build "$CACHE/build/$name" -j "$JOBS" >/dev/null
  cmake --install "$CACHE/build/$name" >/dev/null
}

build_zlib() {
  # Its CMake fails on Debian's tarball; the configure script works.
  rm -rf "$CACHE/build/zlib" && cp -r "$SRC/zlib" "$CACHE/build/zlib"
  (cd "$CACHE/build/zlib" && emconfigure ./configure --static --prefix="$PREFIX" >/dev/null &&
    emmake make -j "$JOBS" libz.a >/dev/null && emmake make install >/dev/null)
}
build_libpng() {
  cmake_lib libpng -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$PREFIX"
}
build_freetype() {
  cmake_lib freetype -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$PREFIX" -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_sdl2() {
  cmake_lib sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
build_sdl2_image() {
  cmake_lib sdl2_image -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}
build_sdl2_ttf() {
  cmake_lib sdl2_ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
build_sdl2_mixer() {
  cmake_lib sdl2_mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
}
build_sqlite() {
  # The source package is the full tree: the amalgamation is made on the host, then compiled.
  # Exclusive locking lets WAL run without the shared-memory file, which the browser lacks.
  b=$CACHE/build/sqlite
  rm -rf "$b" && mkdir -p "$b"
  (cd "$b" && "$SRC/sqlite/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null &&
    emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
      -DSQLITE_DEFAULT_LOCKING_MODE=1 &&
    emar rcs libsqlite3.a sqlite3.o)
  mkdir -p "$PREFIX/lib" "$PREFIX/include"
  cp "$b/libsqlite3.a" "$PREFIX/lib/" && cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$PREFIX/include/"
}
build_box2d() {
  cmake_lib box2d -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_DOCS=OFF \
    -DCMAKE_CXX_FLAGS=-fwasm-exceptions
}
build_fmt() {
  cmake_lib fmt -DFMT_TEST=OFF -DFMT_DOC=OFF -DCMAKE_CXX_FLAGS=-fwasm-exceptions
}
build_spdlog() {
  cmake_lib spdlog -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
    -DSPDLOG_BUILD_BENCH=OFF -DSPDLOG_BUILD_SHARED=OFF -DCMAKE_CXX_FLAGS=-fwasm-exceptions
}
build_json() {
  cmake_lib json -DJSON_BuildTests=OFF -DJSON_Install=ON
}
build_cli11() {
  cmake_lib cli11 -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF
}

build_sodium() {
  # Debian's tree has no configure script (it wants autotools): compiled straight, portable C only,
  # no assembly and no threads, as its own emscripten build is; randomness comes from the browser.
  b=$CACHE/build/sodium
  rm -rf "$b" && mkdir -p "$b/obj" "$PREFIX/lib" "$PREFIX/include"
  s=$SRC/sodium/src/libsodium
  sed -e 's/@VERSION@/1.0.18/' -e 's/@SODIUM_LIBRARY_VERSION_MAJOR@/10/' -e 's/@SODIUM_LIBRARY_VERSION_MINOR@/3/' \
    -e 's/@SODIUM_LIBRARY_MINIMAL_DEF@//' "$s/include/sodium/version.h.in" >"$s/include/sodium/version.h"
  find "$s" -name '*.c' ! -path '*/sysrandom/*' ! -name 'randombytes_internal_random.c' | while read -r f; do
    echo "$f"
  done >"$b/sources"
  i=0
  while read -r f; do
    i=$((i + 1))
    echo "emcc -O2 -c '$f' -o '$b/obj/$i.o' -DCONFIGURED=1 -DNATIVE_LITTLE_ENDIAN=1 -DSODIUM_STATIC -I'$s/include/sodium' -I'$s/include'"
  done <"$b/sources" | xargs -P "$JOBS" -I{} sh -c '{}'
  emar rcs "$PREFIX/lib/libsodium.a" "$b"/obj/*.o
  rm -rf "$PREFIX/include/sodium" && cp -r "$s/include/sodium" "$PREFIX/include/" && cp "$s/include/sodium.h" "$PREFIX/include/"
}

build_libs() {
  web_deps
  fetch_sources
  mkdir -p "$STAMPS" "$CACHE/build"
  for entry in $LIBS; do
    name=${entry%%:*}
    built "$name" && continue
    start=$(date +%s)
    echo "web: building $name" >&2
    "build_$name"
    echo "web: $name built in $(($(date +%s) - start)) s" >&2
    touch "$STAMPS/$name.$RECIPES"
  done
}

# The cache is shared by every checkout on the machine: one builds its libraries at a time.
mkdir -p "$CACHE"
exec 9>"$CACHE/.lock"
flock 9
build_libs
flock -u 9
[ "$1" = "--libs" ] && exit 0

OUT=$(mkdir -p "${1:-$ROOT/build-web}" && cd "${1:-$ROOT/build-web}" && pwd)
# The sounds are made at build time by a tool that runs here, so it is built for this machine.
mkdir -p "$OUT/host"
if [ ! -x "$OUT/host/gen_sounds" ] || [ "$ROOT/tools/gen_sounds.cpp" -nt "$OUT/host/gen_sounds" ]; then
  c++ -std=c++20 -O2 "$ROOT/tools/gen_sounds.cpp" -o "$OUT/host/gen_sounds"
fi
emcmake cmake -S "$ROOT" -B "$OUT/cmake" -DCMAKE_BUILD_TYPE=Release -DAMBER_WEB_PREFIX="$PREFIX" \
  -DAMBER_HOST_GEN_SOUNDS="$OUT/host/gen_sounds" -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$OUT" >/dev/null
cmake --build "$OUT/cmake" -j "$JOBS" --target amberdraw
cp "$OUT/amberdraw.html" "$OUT/index.html"
cp "$ROOT/src/platform/web/manifest.webmanifest" "$OUT/"
cp "$ROOT/assets/Sprites/ball.svg" "$OUT/icon.svg"
