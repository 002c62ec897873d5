#!/usr/bin/env bash
# Cross-builds the Windows programs for 32-bit Windows with mingw-w64 into
# ./build-windows (installing what is missing first) and packs the zip for
# users: build-windows/tavrik-win32.zip. TAVRIK_WERROR=ON makes every
# warning an error (as in CI).
set -euo pipefail
cd "$(dirname "$0")/.."
TAVRIK_WINDOWS=1 scripts/install-deps.sh
. scripts/build-progress.sh
log=build-windows.log
: > "$log"
run_logged "$log" "configuring the Windows build" \
  cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
        -DCMAKE_BUILD_TYPE=Release -DTAVRIK_WERROR="${TAVRIK_WERROR:-OFF}"
run_logged "$log" "building for Windows" cmake --build build-windows -j"$(nproc)"
run_logged "$log" "packing the zip" cmake --build build-windows --target windows-zip
echo "Built build-windows/tavrik-win32.zip"
