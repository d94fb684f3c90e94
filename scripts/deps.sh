#!/bin/sh
# Installs the Debian 12 packages the build needs, only those that are missing.
set -e
PKGS="cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
libbox2d-dev libsqlite3-dev nlohmann-json3-dev libspdlog-dev libcli11-dev libgtest-dev libgmock-dev \
libbenchmark-dev libsodium-dev clang-format clang-tidy fonts-dejavu-core librsvg2-common xvfb xauth"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
