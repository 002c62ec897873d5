#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, when they are missing.
# Runs apt-get as root (directly, or through sudo for a normal user); what
# apt says goes to install-deps.log, the terminal shows the steps.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/build-progress.sh
log=install-deps.log

packages=(cmake g++ make pkg-config libgtest-dev libbenchmark-dev
          qt6-base-dev libgl1-mesa-dev gcc-avr binutils-avr avr-libc srecord
          sigrok-cli desktop-file-utils groff-base strace libelf-dev
          arduino-core-avr  # the tests only: the Arduino Mega's bootloader
          bison flex dpkg-dev  # scripts/peer-avrdude.sh builds avrdude from its source package
          python3)  # the random images of scripts/peer-timing.sh (and timing-table.sh)

# With TAVRIK_WINDOWS=1 also the Windows stage: the mingw-w64 cross
# compiler for 32-bit Windows, and Wine (with its 32-bit part, from the i386
# architecture), its fonts, Xvfb and socat for the tests under Wine.
windows=0
if [ "${TAVRIK_WINDOWS:-0}" = 1 ]; then
  windows=1
  packages+=(g++-mingw-w64-i686-win32 wine wine32:i386 fonts-wine xvfb xauth socat)
fi
# With TAVRIK_SANITIZE=1 also what scripts/sanitize.sh and scripts/fuzz.sh
# need: clang with its sanitizer and libFuzzer libraries, and the symbolizer
# for readable reports.
if [ "${TAVRIK_SANITIZE:-0}" = 1 ]; then
  packages+=(clang libclang-rt-14-dev llvm)
fi

# With TAVRIK_CI=1 (.ci/run) also Noto Sans Mono, which fontconfig then takes
# for "monospace" although the toolkit calls it proportional: the tests show
# that the listings line up with it.
if [ "${TAVRIK_CI:-0}" = 1 ]; then
  packages+=(fonts-noto-mono)
fi

# With TAVRIK_CI=1 apt also lists Debian's source packages, so that
# scripts/peer-avrdude.sh can fetch avrdude's (for the avrdude comparison test).
sources=0
if [ "${TAVRIK_CI:-0}" = 1 ] && [ -z "$(apt-cache showsrc avrdude 2>/dev/null)" ]; then
  sources=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ "$sources" = 0 ] && exit 0

if [ "$(id -u)" -ne 0 ] && ! command -v sudo > /dev/null; then
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Installing them needs root: run scripts/install-deps.sh as root (su -c scripts/install-deps.sh)," >&2
  echo "or install sudo and run it again as yourself." >&2
  exit 1
fi
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

what="${missing[*]}"
[ -n "$what" ] || what="the lists of Debian's source packages"
echo "Installing: $what (apt's output in $log)"
: > "$log"
if [ "$sources" = 1 ]; then
  . /etc/os-release
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
    "$VERSION_CODENAME" /usr/share/keyrings/debian-archive-keyring.gpg |
    as_root tee /etc/apt/sources.list.d/tavrik-deb-src.sources > /dev/null
fi
if [ "$windows" = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  run_logged "$log" "adding the i386 architecture" as_root dpkg --add-architecture i386
fi
run_logged "$log" "reading the package lists" as_root apt-get update -qq
[ ${#missing[@]} -eq 0 ] && exit 0
# Recommended packages are left out: Wine would bring hundreds more.
run_logged "$log" "installing" \
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
