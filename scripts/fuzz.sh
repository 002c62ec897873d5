#!/usr/bin/env bash
# Runs every fuzzer of tests/fuzz for SECONDS seconds (default 20), starting
# from its seed corpus tests/fuzz/corpus/NAME/, and fails on any crash, hang,
# leak or oracle failure. The fuzzers are built by scripts/sanitize.sh (clang)
# into BUILD_DIR (default ./build-sanitize).
#
#   scripts/fuzz.sh                 # 20 s each, as in CI
#   scripts/fuzz.sh 600             # ten minutes each
#   scripts/fuzz.sh 3600 build-sanitize hex dump   # an hour for two of them
#
# What a run finds is kept in BUILD_DIR/fuzz/corpus/NAME/ (the seed corpus
# stays as it is) and is the starting point of the next run; an input that
# failed is written to BUILD_DIR/fuzz/NAME-crash-* (or -timeout-*, -leak-*)
# and its report to BUILD_DIR/fuzz/NAME.log. Replay one with
#   BUILD_DIR/tests/fuzz/NAME_fuzzer BUILD_DIR/fuzz/NAME-crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=$(realpath -m "${2:-build-sanitize}")
shift $(( $# > 2 ? 2 : $# ))
source_dir=$PWD

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in tests/fuzz/*_fuzzer.cpp; do
    n=$(basename "$f" _fuzzer.cpp)
    [ -x "$build/tests/fuzz/${n}_fuzzer" ] && names+=("$n")
  done
fi
if [ ${#names[@]} -eq 0 ]; then
  echo "fuzz.sh: no fuzzers in $build/tests/fuzz (build them with scripts/sanitize.sh, needs clang)" >&2
  exit 1
fi

out=$build/fuzz
mkdir -p "$out"
export TAVRIK_SOURCE_DIR=$source_dir
export LSAN_OPTIONS="suppressions=$source_dir/tests/sanitize/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_one() {
  local n=$1
  mkdir -p "$out/corpus/$n"
  # -timeout: one input running longer than 10 s counts as a hang. The outer
  # timeout catches a fuzzer that never comes back at all.
  if timeout $((seconds + 120)) "$build/tests/fuzz/${n}_fuzzer" \
       -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
       -artifact_prefix="$out/$n-" "$out/corpus/$n" "$source_dir/tests/fuzz/corpus/$n" \
       > "$out/$n.log" 2>&1; then
    echo "fuzz $n: $(grep -E '^stat::number_of_executed_units' "$out/$n.log" | awk '{print $2}') inputs, no finding"
  else
    echo "fuzz $n: FAILED (report in $out/$n.log)"
    grep -E -A25 'ERROR|oracle failed|runtime error|Test unit written' "$out/$n.log" | head -60
    return 1
  fi
}
export -f run_one
export build out seconds source_dir

# As many fuzzers at a time as there are processors.
printf '%s\n' "${names[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one {}'
