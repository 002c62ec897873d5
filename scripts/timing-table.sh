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

# A full image of pseudo-random bytes as Intel HEX.
image() { python3 "$root/scripts/random-image.py" "$1" "$2"; }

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
