#!/bin/sh
# Starts the Sondel window in the user's own folder, where it keeps its
# settings file sondel.cfg: ${XDG_DATA_HOME:-~/.local/share}/sondel.
set -eu

bindir=$(dirname "$(readlink -f "$0")")
folder="${XDG_DATA_HOME:-$HOME/.local/share}/sondel"
mkdir -p "$folder"
cd "$folder"
exec "$bindir/sondel" "$@"
