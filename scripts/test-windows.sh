#!/usr/bin/env bash
# Cross-builds the Windows programs (scripts/build-windows.sh) and runs their
# tests under Wine, on a virtual X display of their own (Xvfb). The
# screenshots the tests take are kept in build-windows/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh

# Xvfb chooses a free display and names it on the descriptor it is given.
run_dir=$(mktemp -d)
mkfifo "$run_dir/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$run_dir/display" 2> "$run_dir/xvfb.log" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2> /dev/null || true; rm -rf "$run_dir"' EXIT
if ! read -r -t 60 display < "$run_dir/display"; then
  cat "$run_dir/xvfb.log" >&2
  echo "Xvfb did not start" >&2
  exit 1
fi

cd build-windows
DISPLAY=":$display" ctest --output-on-failure
