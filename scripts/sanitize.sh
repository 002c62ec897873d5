#!/usr/bin/env bash
# Builds Tavrik with AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-sanitize and runs every test there; any finding fails its test.
# With clang the fuzzers of tests/fuzz are built in the same tree, and the
# tests replay each fuzzer's seed corpus (scripts/fuzz.sh fuzzes them).
# TAVRIK_WERROR=ON makes every warning an error (as in CI).
set -euo pipefail
cd "$(dirname "$0")/.."
TAVRIK_SANITIZE=1 scripts/install-deps.sh
cxx=g++
command -v clang++ > /dev/null && cxx=clang++
. scripts/build-progress.sh
log=build-sanitize.log
# -O1 keeps the sanitized tests fast; line tables are all a report needs and
# keep the objects small. No benchmarks: they measure nothing under a sanitizer.
: > "$log"
run_logged "$log" "configuring the sanitizer build" \
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DTAVRIK_SANITIZE=ON \
        -DTAVRIK_BUILD_BENCHMARKS=OFF -DTAVRIK_WERROR="${TAVRIK_WERROR:-OFF}"
run_logged "$log" "building with the sanitizers" cmake --build build-sanitize -j"$(nproc)"
cd build-sanitize
# The system's font library keeps caches it never frees; nothing else may leak.
export LSAN_OPTIONS="suppressions=$PWD/../tests/sanitize/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
