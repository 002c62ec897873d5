#!/usr/bin/env bash
# Programs the bundled example firmware into the simulated ATmega8 with
# tavrik-cli, verifies it, reads it back, and says in a few lines what
# happened. Installs what is missing and builds first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/install-deps.sh
scripts/build.sh

cli="$root/build/cli/tavrik-cli"
[ -x "$cli" ] || { echo "run-example: $cli was not built (see build.log)" >&2; exit 1; }

# The firmware freshly built when the AVR toolchain is there, else the copy
# kept in the source tree.
firmware="$root/build/examples/blink"
[ -f "$firmware/blink.hex" ] || firmware="$root/examples/blink"

# tavrik-cli works in its start folder like the window: tavrik.ini must be
# there, tavrik.cfg and Readback.txt are kept there.
work="$root/build/example-run"
rm -rf "$work"
mkdir -p "$work"
cp "$root/data/tavrik.ini" "$work/"
cp "$firmware/blink.hex" "$firmware/blink.eep" "$firmware/blink.bin" "$work/"
cd "$work"
log="$work/tavrik-cli.log"
: > "$log"

step() {
  local what="$1"; shift
  echo "\$ tavrik-cli $*" >> "$log"
  if "$cli" "$@" >> "$log" 2>&1; then
    return 0
  else
    local status=$?
    echo "run-example: $what failed (exit status $status); tavrik-cli said:" >&2
    sed 's/^/  /' "$log" >&2
    exit 1
  fi
}

step "write" --sim=tavrik-sim --eep write blink.hex
step "verify" --sim=tavrik-sim verify blink.hex
step "read" --sim=tavrik-sim read

flash_bytes=$(stat -c %s blink.bin)
cmp -s -n "$flash_bytes" blink.bin tavrik-sim/flash.bin ||
  { echo "run-example: the simulated chip does not hold blink.bin" >&2; exit 1; }

echo "Wrote blink.hex ($flash_bytes bytes of FLASH) and blink.eep into the simulated ATmega8: OK"
echo "Verified the chip against blink.hex: OK"
echo "Read the chip back into $work/Readback.txt ($(grep -c '^[0-9A-F]\{4\}:' Readback.txt) lines of FLASH and EEPROM)"
echo "The chip is kept in $work/tavrik-sim (flash.bin, eeprom.bin, chip.ini); the full log is $log"
