#!/usr/bin/env bash
# Builds Debian's avrdude from its source package (as `apt-get source` gets
# it) with the parallel port on, into build/peer-avrdude/ (or BUILD_DIR/peer-avrdude
# with the build folder as argument), and prints the program's path: Debian's binary package leaves the parallel-port
# programmers out ("parallel port access not available in this
# configuration"). scripts/peer-timing.sh and the avrdude comparison test
# use it. Needs a deb-src entry for Debian in apt's sources
# (TAVRIK_CI=1 scripts/install-deps.sh adds one), cmake, bison and flex.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(cd "${1:-build}" 2>/dev/null && pwd)/peer-avrdude" ||
    { echo "peer-avrdude: no build folder ${1:-build}: build first (scripts/build.sh)" >&2; exit 1; }
program="$out/build/src/avrdude"
if [ ! -x "$program" ]; then
    rm -rf "$out"
    mkdir -p "$out"
    if ! (cd "$out" && apt-get source avrdude) > "$out/source.log" 2>&1; then
        echo "peer-avrdude: apt-get source avrdude failed (does apt have a deb-src entry for Debian?);" \
             "see $out/source.log" >&2
        exit 1
    fi
    src=$(find "$out" -maxdepth 1 -type d -name 'avrdude-*' | head -1)
    if ! { cmake -S "$src" -B "$out/build" -DHAVE_PARPORT=ON -DCMAKE_BUILD_TYPE=Release &&
           cmake --build "$out/build" -j"$(nproc)"; } > "$out/build.log" 2>&1; then
        echo "peer-avrdude: building avrdude failed; see $out/build.log" >&2
        exit 1
    fi
fi
echo "$program"
