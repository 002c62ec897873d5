#!/usr/bin/env bash
# Makes the Windows programs' icons, win32/icons/tavrik.ico and sondel.ico,
# from the icons the Linux build draws (build/gui/icons, the same artwork
# as the Qt windows'). The .ico files are kept in the tree, because the
# cross build has no Qt to draw them. Each holds 16, 32 and 48 pixel images
# with an alpha channel (Windows XP and later) and 16 and 32 pixel ones in
# 24 bits with a transparency mask (Windows 98 and Me).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v icotool > /dev/null || { echo "icotool is missing: apt-get install icoutils" >&2; exit 1; }
[ -d build ] || scripts/build.sh
cmake --build build --target tavrik_icons > /dev/null
for program in tavrik sondel; do
  png() { echo "build/gui/icons/$1/$program.png"; }
  icotool -c -o "win32/icons/$program.ico" -b 32 "$(png 16)" "$(png 32)" "$(png 48)" \
          -b 24 "$(png 16)" "$(png 32)" 2> /dev/null
  echo "Made win32/icons/$program.ico"
done
