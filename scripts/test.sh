#!/usr/bin/env bash
# Builds Tavrik (and avrdude with the parallel port, where apt has Debian's
# source packages) and runs every test; then the Windows programs, cross-built
# with mingw-w64 and tested under Wine (scripts/test-windows.sh). With
# TAVRIK_WINDOWS=0 the Windows stage is left out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
# avrdude with the parallel port, for the avrdude comparison test (which
# skips without it).
scripts/peer-avrdude.sh > /dev/null || echo "the avrdude comparison test skips"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
if [ "${TAVRIK_WINDOWS:-1}" != 0 ]; then
  scripts/test-windows.sh
fi
