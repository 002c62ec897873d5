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
for f in tavrik.exe sondel.exe tavrik.ini tavrik-hlp.htm DLPORTIO.txt simulated/DLPORTIO.dll simulated/dlportio-sim.ini; do
  grep -qx "$f" <<< "$listing" || fail "the zip lacks $f"
done

windows_dlls='^(KERNEL32|USER32|GDI32|COMDLG32|SHELL32|msvcrt)\.(dll|DLL)$'
for binary in "$TAVRIK_EXE" "$SONDEL_EXE" "$DLPORTIO_DLL"; do
  while read -r dll; do
    [[ $dll =~ $windows_dlls ]] || fail "$(basename "$binary") needs $dll"
  done < <("$OBJDUMP" -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done

exports=$("$OBJDUMP" -p "$DLPORTIO_DLL" | sed -n '/Ordinal\/Name Pointer/,/^$/p')
for name in DlPortWritePortUshort DlPortReadPortUlong; do
  grep -qE "\] $name\$" <<< "$exports" || fail "DLPORTIO.dll does not export $name"
done
echo "PASS"
