# Sourced by the build scripts. run_logged LOG WHAT COMMAND... runs COMMAND
# with its whole output appended to LOG and says on the terminal what it is
# doing: "WHAT ..." at the start, then the build's share as it grows (a line
# redrawn in place on a terminal, a line per tenth otherwise). When COMMAND
# fails, the end of LOG is shown and the status is non-zero.
run_logged() {
  local log="$1" what="$2"
  shift 2
  local tty=0
  [ -t 1 ] && tty=1
  echo "$what ..."
  if "$@" 2>&1 | tee -a "$log" | awk -v what="$what" -v tty="$tty" '
      match($0, /^\[ *[0-9]+%\]/) {
        p = substr($0, RSTART + 1, RLENGTH - 3) + 0
        if (tty == 1 && p != last) { printf "\r  %s: %3d %%", what, p; fflush(); drawn = 1 }
        if (tty == 0 && p >= next_tenth) { printf "  %s: %3d %%\n", what, p; fflush(); next_tenth = int(p / 10) * 10 + 10 }
        last = p
      }
      END { if (drawn) print "" }'; then
    return 0
  fi
  echo "$what failed; the end of $log:" >&2
  tail -50 "$log" >&2
  return 1
}
