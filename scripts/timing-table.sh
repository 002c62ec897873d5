#!/usr/bin/env bash
# The device time of a full FLASH write with verify on the simulated bench,
# for the ATmega8, ATmega328P and ATmega644P at each classic speed and in
# fast timing, on the parallel adapter and on Kavix2, with the host CPU each
# job took: a Markdown table on standard output. Uses the built tavrik-cli
# (scripts/build.sh); the slow speeds on Kavix2 take a few minutes in all.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cli="$root/build/cli/tavrik-cli"
[ -x "$cli" ] || { echo "timing-table: build first (scripts/build.sh)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A full image of pseudo-random bytes as Intel HEX (extended linear address
# records above 64 KB are not needed: the largest part here has 64 KB).
image() {
    python3 - "$1" "$2" <<'PY'
import random, sys
n, path = int(sys.argv[1]), sys.argv[2]
random.seed(n)
data = bytes(random.randrange(256) for _ in range(n))
with open(path, "w") as f:
    for a in range(0, n, 16):
        r = data[a:a + 16]
        s = 16 + (a >> 8 & 0xFF) + (a & 0xFF) + sum(r)
        f.write(":10%04X00%s%02X\n" % (a & 0xFFFF, r.hex().upper(), -s & 0xFF))
    f.write(":00000001FF\n")
PY
}

# One job in a fresh start folder: "device seconds|host CPU seconds".
job() {
    local part=$1 port=$2 timing=$3 hex=$4
    local dir
    dir="$(mktemp -d "$work/job.XXXX")"
    cp "$root/data/tavrik.ini" "$dir/"
    local adapter=()
    [ "$port" = COM2 ] && adapter=(--sim-adapter kavix2)
    local start end out me=$BASHPID
    start=$(awk '{print $14 + $15 + $16 + $17}' /proc/$me/stat)
    out=$(cd "$dir" && "$cli" --sim="$dir/sim" --sim-part "$part" "${adapter[@]}" --port "$port" $timing -q write "$hex")
    end=$(awk '{print $14 + $15 + $16 + $17}' /proc/$me/stat)
    local device=${out##* in }
    echo "${device% s}|$(awk -v t=$((end - start)) -v hz="$(getconf CLK_TCK)" 'BEGIN{printf "%.2f", t / hz}')"
}

declare -A bytes=([ATmega8]=8192 [ATmega328P]=32768 [ATmega644P]=65536)
timings=("--speed 0" "--speed 1" "--speed 2" "--speed 3" "--fast")
names=("very low" "Low" "Normal" "High" "Fast")

echo "| Part | Adapter | very low | Low | Normal | High | Fast |"
echo "|---|---|---|---|---|---|---|"
for part in ATmega8 ATmega328P ATmega644P; do
    hex="$work/$part.hex"
    image "${bytes[$part]}" "$hex"
    for port in 0378 COM2; do
        row="| $part | $([ "$port" = COM2 ] && echo Kavix2 || echo parallel) |"
        for t in "${timings[@]}"; do
            IFS='|' read -r device cpu <<<"$(job "$part" "$port" "$t" "$hex")"
            row+=" $device s ($cpu s) |"
        done
        echo "$row"
    done
done
echo
echo "Device time of write + verify as tavrik-cli reports it; in brackets the host CPU the job took."
