#!/usr/bin/env bash
# Configures and builds Tavrik into ./build (installing missing packages
# first), saying how far the build is; the whole output is in build.log.
# TAVRIK_WERROR=ON makes every warning an error (as in CI).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/build-progress.sh
scripts/install-deps.sh
: > build.log
run_logged build.log "configuring" cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVRIK_WERROR="${TAVRIK_WERROR:-OFF}"
run_logged build.log "building" cmake --build build -j"$(nproc)"
echo "built into build/ (the programs in build/cli, build/gui; the full output in build.log)"
