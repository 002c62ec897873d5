#!/usr/bin/env bash
# Every test name of the build is readable, and ctest runs every case.
# ctest runs one test per GoogleTest suite, named FOLDER.Suite (a long suite
# in shards, FOLDER.Suite[k/n]; tests/ctest_suites.cmake). Checked here:
# - no ctest name and no case name of a test program carries a printed
#   parameter value (gtest's "GetParam() = ..." or the bytes of a case
#   structure) or is wider than a terminal line allows;
# - each suite of each test program is a ctest test (or all its shards are),
#   so that no case is left out of a ctest run.
# Arguments: ctest, the build folder, the test programs (test_FOLDER).
set -euo pipefail
ctest=$1
build_dir=$2
shift 2
limit=160
names=$(cd "$build_dir" && "$ctest" -N | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "ctest -N lists no tests"; exit 1; }

# FOLDER.Suite.Case of every case of every program; a case's printed value
# after '#' is no part of its name.
listed=$(for program in "$@"; do
  folder=$(basename "$program")
  "$program" --gtest_list_tests | awk -v folder="${folder#test_}" '
    /^[^ ]/ { suite = $1; next }
    /^  [^ ]/ { print folder "." suite $1 }'
done)

bad=$({ printf '%s\n' "$names"; printf '%s\n' "$listed" | sed 's/^[^.]*\.//'; } |
      awk -v limit="$limit" '/GetParam|-byte object/ || length($0) > limit')
if [ -n "$bad" ]; then
  echo "test names that carry printed values or are longer than $limit characters:"
  printf '%s\n' "$bad" | cut -c1-200
  exit 1
fi

missing=$(printf '%s\n' "$listed" | awk -v names="$names" '
  BEGIN {
    split(names, list, "\n")
    for (i in list) {
      name[list[i]] = 1
      if (match(list[i], /\[1\/[0-9]+\]$/))
        shards[substr(list[i], 1, RSTART - 1)] = substr(list[i], RSTART + 3, RLENGTH - 4) + 0
    }
  }
  { sub(/\.[^.]*$/, ""); if (!($0 in seen)) { seen[$0] = 1; suites[++count] = $0 } }
  END {
    for (i = 1; i <= count; ++i) {
      s = suites[i]
      n = (s in shards) ? shards[s] : 0
      run = (s in name) || n > 0
      for (k = 1; k <= n; ++k)
        if (!((s "[" k "/" n "]") in name))
          run = 0
      if (!run)
        print s
    }
  }')
if [ -n "$missing" ]; then
  echo "suites of the test programs that no ctest test runs (or not all their shards):"
  printf '%s\n' "$missing"
  exit 1
fi
echo "$(printf '%s\n' "$names" | wc -l) test names and $(printf '%s\n' "$listed" | wc -l) cases" \
     "of $# programs, all readable and all run"
