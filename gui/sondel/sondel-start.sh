#!/bin/sh
# Starts the Sondel window in the user's own folder, where it keeps its
# settings file sondel.cfg: ${XDG_DATA_HOME:-~/.local/share}/sondel. The
# help page installed with Tavrik (share/tavrik/installed beside the bin
# folder) is brought up to date there at every start: Options > Look for
# new versions opens it at its section on new versions.
set -eu

bindir=$(dirname "$(readlink -f "$0")")
installed="$bindir/../share/tavrik/installed"
folder="${XDG_DATA_HOME:-$HOME/.local/share}/sondel"
mkdir -p "$folder"
if [ -e "$installed/tavrik-hlp.htm" ] && ! cmp -s "$installed/tavrik-hlp.htm" "$folder/tavrik-hlp.htm"; then
    cp "$installed/tavrik-hlp.htm" "$folder/tavrik-hlp.htm"
fi
cd "$folder"
exec "$bindir/sondel" "$@"
