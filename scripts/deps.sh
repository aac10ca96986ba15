#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any are missing.
# Sourced by scripts/play and scripts/test.
set -euo pipefail

HAULWAY_PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format ccache
  libbullet-dev libsdl2-dev libsdl2-mixer-dev libimgui-dev libglm-dev nlohmann-json3-dev
  libcurl4-openssl-dev libcpp-httplib-dev libpugixml-dev libcli11-dev libepoxy-dev libstb-dev
  fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
)
HAULWAY_TEST_PACKAGES=(
  xvfb xauth libgl1-mesa-dri mono-mcs mono-runtime clang-14 libclang-rt-14-dev
)
# The aarch64 build (the phones' processor): the cross compiler, the emulator that runs
# its programs, and the arm64 build of every library the game links, beside the amd64 one.
# The arm64 libsdl2-mixer-dev would pull in a jack library that conflicts with the amd64
# one, unless the arm64 jack packages are named. Installing arm64 libraries also moves
# their amd64 twins to the same point release.
HAULWAY_ARM64_PACKAGES=(
  g++-aarch64-linux-gnu qemu-user-static
  libbullet-dev:arm64 libsdl2-dev:arm64 libsdl2-mixer-dev:arm64 libjack0:arm64 libjack-dev:arm64
  libimgui-dev:arm64 libcurl4-openssl-dev:arm64 libcpp-httplib-dev:arm64 libpugixml-dev:arm64
  libepoxy-dev:arm64 libstb-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
  libbenchmark-dev:arm64 libgl1-mesa-dri:arm64
)

haulway_as_root() {
  if [ "$(id -u)" -ne 0 ]; then
    sudo env DEBIAN_FRONTEND=noninteractive "$@"
  else
    env DEBIAN_FRONTEND=noninteractive "$@"
  fi
}

haulway_install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  haulway_as_root apt-get update -qq
  haulway_as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The arm64 packages need arm64 in dpkg's architectures first.
haulway_install_arm64() {
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "Adding the arm64 architecture to dpkg"
    haulway_as_root dpkg --add-architecture arm64
  fi
  haulway_install "${HAULWAY_ARM64_PACKAGES[@]}"
}

# Every build goes through ccache, so that a tree built once (any clone, any of the build
# folders) is not compiled again: the paths under the checkout are hashed relative to it.
haulway_ccache() {
  export CCACHE_BASEDIR="$HAULWAY_ROOT"
  export CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-include_file_mtime,include_file_ctime,time_macros}"
  ccache --max-size="${HAULWAY_CCACHE_SIZE:-8G}" >/dev/null
}

haulway_configure_build() {
  # $1: build folder, further arguments go to cmake.
  local dir=$1
  shift
  haulway_ccache
  cmake -S "$HAULWAY_ROOT" -B "$HAULWAY_ROOT/$dir" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null
  cmake --build "$HAULWAY_ROOT/$dir" -j "$(nproc)"
}
