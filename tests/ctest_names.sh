#!/usr/bin/env bash
# Every test name of the build is readable: no printed parameter value in
# it (gtest's "GetParam() = ..." or the bytes of a case structure) and no
# name wider than a terminal line allows. Arguments: ctest, the build folder.
set -euo pipefail
ctest=$1
build_dir=$2
limit=160
names=$(cd "$build_dir" && "$ctest" -N | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "ctest -N lists no tests"; exit 1; }
bad=$(printf '%s\n' "$names" | awk -v limit="$limit" '/GetParam|-byte object/ || length($0) > limit')
if [ -n "$bad" ]; then
  echo "test names that carry printed values or are longer than $limit characters:"
  printf '%s\n' "$bad" | cut -c1-200
  exit 1
fi
echo "$(printf '%s\n' "$names" | wc -l) test names, all readable"
