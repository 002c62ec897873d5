#!/usr/bin/env bash
# avrdude's parallel-port programmer against `tavrik-cli --fast write` on the
# same simulated bench: a full 8 KB image of random bytes erased, written and
# verified on an ATmega8 at its factory 1 MHz RC clock (lfuse 0xE1) and at its
# internal 8 MHz (lfuse 0xE4). avrdude runs with the bench preloaded into its
# process (tests/peer: its ppdev node /dev/parport0 and its clock are the
# bench's) and the adapter's wiring as its programmer (-c tavrik-parallel);
# tavrik-cli runs on --sim. Prints each one's device time, whether the chip's
# FLASH then equals the image, and the ratio; a failed avrdude run shows its
# errors and what the chip's log says about it.
#
#   scripts/peer-timing.sh [--check] [--build DIR] [--avrdude PATH]
#
# --check: status 1 unless tavrik-cli writes byte-exact at both clocks, in at
# most 0.8 x avrdude's device time wherever avrdude writes byte-exact too, and
# a failed avrdude run leaves the chip as it was; status 77 when there is no
# avrdude with the parallel port (scripts/peer-avrdude.sh builds one).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
avrdude=
check=0
while [ $# -gt 0 ]; do
    case $1 in
    --check) check=1 ;;
    --build) build=$2; shift ;;
    --avrdude) avrdude=$2; shift ;;
    *) echo "usage: peer-timing.sh [--check] [--build DIR] [--avrdude PATH]" >&2; exit 2 ;;
    esac
    shift
done
cli="$build/cli/tavrik-cli"
avrdude=${avrdude:-$build/peer-avrdude/build/src/avrdude}
shim="$build/tests/peer/libppdev_bench_shim.so"
programmer="$root/tests/peer/tavrik-parallel.conf"
for f in "$cli" "$shim"; do
    [ -e "$f" ] || { echo "peer-timing: $f is missing: build first (scripts/build.sh)" >&2; exit 1; }
done
if [ ! -x "$avrdude" ]; then
    echo "peer-timing: no avrdude with the parallel port at $avrdude (scripts/peer-avrdude.sh builds one)"
    exit 77
fi
# A self-built avrdude keeps its part list beside it; an installed one knows its own.
config=()
[ -f "$(dirname "$avrdude")/avrdude.conf" ] && config=(-C "$(dirname "$avrdude")/avrdude.conf")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 "$root/scripts/random-image.py" 8192 "$work/image.hex" "$work/image.bin"
mkdir "$work/start"
cp "$root/data/tavrik.ini" "$work/start/"

# seconds NS: nanoseconds as seconds with two decimals.
seconds() { awk -v ns="$1" 'BEGIN { printf "%.2f", ns / 1e9 }'; }
exact() { cmp -s "$1/flash.bin" "$work/image.bin" && echo yes || echo no; }

failures=0
fail() { echo "  CHECK FAILED: $*"; failures=$((failures + 1)); }

# run CLOCK LFUSE: both programs on copies of one fresh chip with that low fuse.
run() {
    local clock=$1 lfuse=$2 base="$work/chip-$1"
    if ! (cd "$work/start" && "$cli" --sim="$base" -q fuses lfuse="$lfuse") > "$work/fuses.out" 2>&1; then
        cat "$work/fuses.out" >&2
        exit 1
    fi
    echo "ATmega8 at $clock (lfuse $lfuse), 8192 bytes, erase + write + verify:"

    cp -r "$base" "$work/avrdude-$clock"
    local status=0
    (cd "$work" && TAVRIK_SHIM_CHIP="$work/avrdude-$clock" TAVRIK_SHIM_REPORT="$work/report-$clock" \
        TAVRIK_SHIM_TRACE="$work/chip-log-$clock" LD_PRELOAD="$shim" \
        "$avrdude" "${config[@]}" -C "+$programmer" -c tavrik-parallel -p m8 -P /dev/parport0 \
        -U flash:w:image.hex:i) > "$work/avrdude-out-$clock" 2>&1 || status=$?
    local avr_ns avr_exact writes reads slept
    avr_ns=$(sed -n 's/^device_ns=//p' "$work/report-$clock")
    slept=$(sed -n 's/^slept_ns=//p' "$work/report-$clock")
    writes=$(sed -n 's/^PPWDATA=//p' "$work/report-$clock")
    reads=$(sed -n 's/^PPRSTATUS=//p' "$work/report-$clock")
    avr_exact=$(exact "$work/avrdude-$clock")
    if [ "$status" = 0 ] && [ "$avr_exact" = yes ]; then
        echo "  avrdude -c tavrik-parallel: $(seconds "$avr_ns") s device time, FLASH byte-exact" \
             "(${writes:-0} data writes, ${reads:-0} status reads, $(seconds "$slept") s asleep)"
    else
        echo "  avrdude -c tavrik-parallel: FAILED, status $status, FLASH byte-exact: $avr_exact," \
             "after $(seconds "$avr_ns") s device time; it says:"
        grep -i 'error' "$work/avrdude-out-$clock" | sed 's/^/    /'
        echo "  the chip's log, apart from the instructions (count, entry):"
        sed 's/^[0-9.]* //' "$work/chip-log-$clock" | grep -v ' > ' | sort | uniq -c | sort -rn | head -4 |
            sed 's/^/    /'
        if ! cmp -s "$work/avrdude-$clock/flash.bin" "$base/flash.bin"; then
            [ "$avr_exact" = yes ] || fail "the failed avrdude run changed the chip's FLASH"
        fi
    fi

    cp -r "$base" "$work/tavrik-$clock"
    local out tav_s tav_exact
    out=$(cd "$work/start" && "$cli" --sim="$work/tavrik-$clock" --port 0378 --fast -q write "$work/image.hex")
    tav_s=${out##* in }
    tav_s=${tav_s% s}
    tav_exact=$(exact "$work/tavrik-$clock")
    echo "  tavrik-cli --fast write:    $tav_s s device time, FLASH byte-exact: $tav_exact"
    [ "$tav_exact" = yes ] || fail "tavrik-cli's FLASH differs from the image"

    if [ "$status" = 0 ] && [ "$avr_exact" = yes ]; then
        local ratio
        ratio=$(awk -v t="$tav_s" -v a="$avr_ns" 'BEGIN { printf "%.2f", t * 1e9 / a }')
        echo "  tavrik-cli / avrdude: $ratio"
        awk -v t="$tav_s" -v a="$avr_ns" 'BEGIN { exit !(t * 1e9 <= 0.8 * a) }' ||
            fail "tavrik-cli takes more than 0.8 x avrdude's device time"
    fi
}

run "1 MHz" 0xE1
run "8 MHz" 0xE4
if [ "$check" = 1 ] && [ "$failures" -gt 0 ]; then
    exit 1
fi
