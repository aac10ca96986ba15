#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any are missing.
# Sourced by scripts/play and scripts/test.
set -euo pipefail

HAULWAY_PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  libbullet-dev libsdl2-dev libsdl2-mixer-dev libimgui-dev libglm-dev nlohmann-json3-dev
  libcurl4-openssl-dev libcpp-httplib-dev libpugixml-dev libcli11-dev libepoxy-dev libstb-dev
  fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
)
HAULWAY_TEST_PACKAGES=(
  xvfb xauth libgl1-mesa-dri mono-mcs mono-runtime clang-14 libclang-rt-14-dev
)

haulway_install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

haulway_configure_build() {
  # $1: build folder, further arguments go to cmake.
  local dir=$1
  shift
  cmake -S "$HAULWAY_ROOT" -B "$HAULWAY_ROOT/$dir" -G Ninja "$@" >/dev/null
  cmake --build "$HAULWAY_ROOT/$dir" -j "$(nproc)"
}
