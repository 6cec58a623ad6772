#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing
# Scoopworks need. Safe to run again; fetches nothing but Debian packages.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache libasan8 libubsan1
  libsdl2-dev libsdl2-mixer-dev libgmp-dev nlohmann-json3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang-14 libclang-rt-14-dev
  libfreetype-dev libharfbuzz-dev libstb-dev fonts-noto-core fonts-noto-cjk fonttools
  libepoxy-dev librsvg2-dev libcairo2-dev libbox2d-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  default-jdk-headless
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
