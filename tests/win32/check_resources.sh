#!/usr/bin/env bash
# The programs in the zip carry their icon (16, 32 and 48 pixels, the first
# icon of the file, which Explorer shows) and their version information.
#   check_resources.sh PROGRAM.exe DESCRIPTION...  (WINDRES, VERSION in the environment)
set -euo pipefail

status=0
while [ $# -ge 2 ]; do
  program=$1 description=$2
  shift 2
  name=$(basename "$program")
  resources=$("$WINDRES" -i "$program" -O rc 2> /dev/null) || resources=""
  missing=()
  for size in 020 040 060; do  # the widths in octal, as windres writes them
    grep -qE "^\s+\"\\\\${size}\\\\${size}.*/\* Element no" <<< "$resources" || missing+=("the $((8#$size)) pixel icon")
  done
  grep -q "^1 14 /\* RT_GROUP_ICON \*/" <<< "$resources" || missing+=("the icon group 1")
  for value in "FileVersion\", \"$VERSION\"" "ProductVersion\", \"$VERSION\"" "ProductName\", \"Tavrik\"" \
               "OriginalFilename\", \"$name\"" "FileDescription\", \"$description\""; do
    grep -qF "VALUE \"$value" <<< "$resources" || missing+=("the version value $value")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "FAIL: $name lacks:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    status=1
  else
    echo "$name: icon and version $VERSION"
  fi
done
exit $status
