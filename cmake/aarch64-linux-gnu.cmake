# Cross build for aarch64 Linux, the phones' processor, on a Debian amd64 machine:
#   cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# It uses Debian's cross compiler and the multiarch arm64 libraries (scripts/deps.sh
# installs both); its programs, the tests included, run under qemu's user-mode emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(HAULWAY_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${HAULWAY_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${HAULWAY_TRIPLET}-g++)
# Libraries and package files come from /usr/lib/aarch64-linux-gnu, beside the amd64 ones.
set(CMAKE_LIBRARY_ARCHITECTURE ${HAULWAY_TRIPLET})
set(PKG_CONFIG_EXECUTABLE ${HAULWAY_TRIPLET}-pkg-config CACHE FILEPATH "pkg-config for arm64")

find_program(HAULWAY_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${HAULWAY_QEMU_AARCH64})

# Programs run at build time (mcs, mono, xvfb-run) are the machine's own.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
