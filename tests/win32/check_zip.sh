#!/usr/bin/env bash
# The zip for users holds what the README names; the programs and the
# simulated DLPORTIO.dll need no DLL besides Windows' own, and the DLL
# exports the driver's two functions under the names the programs look up.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

listing=$(cmake -E tar tf "$ZIP")
for f in tavrik.exe sondel.exe tavrik-cli.exe tavrik.ini tavrik-hlp.htm DLPORTIO.txt simulated/DLPORTIO.dll simulated/dlportio-sim.ini; do
  grep -qx "$f" <<< "$listing" || fail "the zip lacks $f"
done

# The text files have CR LF line ends (Notepad shows a file with bare line
# feeds as one line) and otherwise the source's text.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$ZIP")
for f in tavrik.ini:data/tavrik.ini DLPORTIO.txt:data/windows/DLPORTIO.txt \
         simulated/dlportio-sim.ini:data/windows/dlportio-sim.ini; do
  packed=$unpacked/${f%%:*}
  source=$SOURCE_DIR/${f#*:}
  [ -s "$packed" ] || fail "${f%%:*} is empty"
  ! grep -qv $'\r$' "$packed" || fail "${f%%:*} has lines without CR LF, e.g.: $(grep -v $'\r$' "$packed" | head -1)"
  cmp -s <(tr -d '\r' < "$packed") <(tr -d '\r' < "$source") || fail "${f%%:*} is not the text of ${f#*:}"
done

# DLPORTIO.txt, which the programs name when the driver is missing, says
# where the driver comes from and how to install it; a download page the
# build names instead is named there too.
guide=$(tr -d '\r' < "$unpacked/DLPORTIO.txt")
for said in "Where the driver comes from:" "Installing DLPORTIO:" "DriverLINX Port I/O" "${DRIVER_DOWNLOAD:-names this file}"; do
  grep -qF "$said" <<< "$guide" || fail "DLPORTIO.txt does not say: $said"
done
! grep -qi '\.example' <<< "$guide" || fail "DLPORTIO.txt names a placeholder address"

windows_dlls='^(KERNEL32|USER32|GDI32|COMDLG32|SHELL32|msvcrt)\.(dll|DLL)$'
for binary in "$TAVRIK_EXE" "$SONDEL_EXE" "$TAVRIK_CLI_EXE" "$DLPORTIO_DLL"; do
  while read -r dll; do
    [[ $dll =~ $windows_dlls ]] || fail "$(basename "$binary") needs $dll"
  done < <("$OBJDUMP" -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done

exports=$("$OBJDUMP" -p "$DLPORTIO_DLL" | sed -n '/Ordinal\/Name Pointer/,/^$/p')
for name in DlPortWritePortUshort DlPortReadPortUlong; do
  grep -qE "\] $name\$" <<< "$exports" || fail "DLPORTIO.dll does not export $name"
done
echo "PASS"
