#!/usr/bin/env bash
# Cross-builds the Windows programs for 32-bit Windows with mingw-w64 into
# ./build-windows (installing what is missing first) and packs the zip for
# users: build-windows/tavrik-win32.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
TAVRIK_WINDOWS=1 scripts/install-deps.sh
log=build-windows.log
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
      -DCMAKE_BUILD_TYPE=Release > "$log" 2>&1 || { cat "$log"; exit 1; }
cmake --build build-windows -j"$(nproc)" >> "$log" 2>&1 || { tail -50 "$log"; exit 1; }
cmake --build build-windows --target windows-zip >> "$log" 2>&1 || { tail -20 "$log"; exit 1; }
echo "Built build-windows/tavrik-win32.zip"
