#!/usr/bin/env bash
# tavrik.exe, sondel.exe and tavrik-cli.exe import only functions of the
# list (LIST) of what Windows 98 SE exports and carries out, so that they
# start on the 9x family.
# Usage: check_imports.sh LIST PROGRAM... (OBJDUMP names the PE objdump).
set -euo pipefail
export LC_ALL=C

list=$1
shift
allowed=$(sed -e 's/#.*//' -e '/^\s*$/d' "$list" | awk '{print toupper($1) " " $2}' | sort -u)
[[ -n $allowed ]] || { echo "FAIL: $list lists nothing" >&2; exit 1; }

status=0
for program in "$@"; do
  # "DLL function" for every import by name; "DLL #ordinal" for one by number.
  imports=$("$OBJDUMP" -p "$program" | awk '
    /^\tDLL Name: / { dll = toupper($3); sub(/\.DLL$/, "", dll); next }
    /^$/ { dll = "" }
    dll != "" && /^\t[0-9a-f]+\t +[0-9]+ +[^ ]+$/ { print dll " " $NF; next }
    dll != "" && /^\t[0-9a-f]+\t +[0-9]+ *$/ { print dll " #" $NF }
  ' | sort -u)
  if [[ -z $imports ]]; then
    echo "FAIL: no imports read from $(basename "$program")" >&2
    status=1
    continue
  fi
  unknown=$(comm -23 <(echo "$imports") <(echo "$allowed"))
  if [[ -n $unknown ]]; then
    echo "FAIL: $(basename "$program") imports what Windows 98 SE lacks or only stubs:" >&2
    sed 's/^/  /' <<< "$unknown" >&2
    status=1
  else
    echo "$(basename "$program"): $(wc -l <<< "$imports") imports, all on the list"
  fi
done
exit $status
