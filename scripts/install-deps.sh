#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, when they are missing.
# Runs apt-get as root (directly, or through sudo for a normal user).
set -euo pipefail

packages=(cmake g++ make pkg-config libgtest-dev libbenchmark-dev
          qt6-base-dev libgl1-mesa-dev gcc-avr binutils-avr avr-libc srecord)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
