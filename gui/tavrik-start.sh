#!/bin/sh
# Starts the Tavrik window in the user's own start folder.
#
# The program works in the folder it is started in: it needs the device list
# tavrik.ini and the help page tavrik-hlp.htm there and keeps tavrik.cfg,
# Readback.txt and hex.tmp there. This launcher uses
# ${XDG_DATA_HOME:-~/.local/share}/tavrik as that folder, copies the two
# shipped files into it when they are missing (a device list the user has
# edited is never overwritten), and starts the program there. A file named
# on the command line is passed on with its full path.
set -eu

bindir=$(dirname "$(readlink -f "$0")")
shipped="$bindir/../share/tavrik"
folder="${XDG_DATA_HOME:-$HOME/.local/share}/tavrik"

mkdir -p "$folder"
for f in tavrik.ini tavrik-hlp.htm; do
    if [ ! -e "$folder/$f" ] && [ -e "$shipped/$f" ]; then
        cp "$shipped/$f" "$folder/$f"
    fi
done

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
