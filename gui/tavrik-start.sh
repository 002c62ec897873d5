#!/bin/sh
# Starts the Tavrik window in the user's own start folder.
#
# The program works in the folder it is started in: it needs the device list
# tavrik.ini and the help page tavrik-hlp.htm there and keeps tavrik.cfg,
# Readback.txt, hex.tmp and the simulated chip there. This launcher uses
# ${XDG_DATA_HOME:-~/.local/share}/tavrik as that folder, the user's own:
# the installed data (share/tavrik/installed beside the bin folder) are only
# read. The device list is copied from there on the first start and never
# again, so that a list the user has edited stays; the help page is brought
# up to date with the installed one at every start. A file named on the
# command line is passed on with its full path.
set -eu

bindir=$(dirname "$(readlink -f "$0")")
installed="$bindir/../share/tavrik/installed"
folder="${XDG_DATA_HOME:-$HOME/.local/share}/tavrik"

mkdir -p "$folder"
if [ ! -e "$folder/tavrik.ini" ] && [ -e "$installed/tavrik.ini" ]; then
    cp "$installed/tavrik.ini" "$folder/tavrik.ini"
fi
if [ -e "$installed/tavrik-hlp.htm" ] && ! cmp -s "$installed/tavrik-hlp.htm" "$folder/tavrik-hlp.htm"; then
    cp "$installed/tavrik-hlp.htm" "$folder/tavrik-hlp.htm"
fi

# Arguments that name existing files become absolute before the folder changes.
for arg in "$@"; do
    shift
    case "$arg" in
        -*) ;;
        /*) ;;
        *) [ -e "$arg" ] && arg="$PWD/$arg" ;;
    esac
    set -- "$@" "$arg"
done

cd "$folder"
exec "$bindir/tavrik" "$@"
