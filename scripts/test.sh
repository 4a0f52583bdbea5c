#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test headless, inside a
# private D-Bus session with its own fresh, unlocked keyring.
#
#   scripts/test.sh [ctest options]             build/ (RelWithDebInfo), the suite
#   scripts/test.sh --sanitize [ctest options]  build-sanitize/ (GCC, Debug,
#                                               AddressSanitizer + UBSan), the suite
#   scripts/test.sh --ci                        what CI runs: the suite, the fuzz
#                                               corpora and short fuzz pass, then
#                                               the suite under the sanitizers
set -euo pipefail
cd "$(dirname "$0")/.."

mode=plain
case "${1:-}" in
  --sanitize) mode=sanitize; shift ;;
  --ci) mode=ci; shift ;;
esac

bash scripts/install-deps.sh --tests

suite() {
  exec_dir=$1; shift
  TESSARO_BUILD_DIR=$exec_dir dbus-run-session --config-file="$PWD/tests/support/session-bus.conf" -- \
    bash scripts/test-session.sh "$@"
}

sanitized_suite() {
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ \
    -DTESSARO_SANITIZE=ON >/dev/null
  cmake --build build-sanitize
  # A finding ends the test program that met it, so ctest reports it failed.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    suite build-sanitize "$@"
}

case $mode in
  plain)
    bash scripts/build.sh
    suite build "$@"
    ;;
  sanitize)
    sanitized_suite "$@"
    ;;
  ci)
    start=$(date +%s)
    bash scripts/build.sh
    suite build
    echo "ci: suite done after $(( $(date +%s) - start )) s"
    bash scripts/fuzz.sh all 120 50000
    echo "ci: fuzz pass done after $(( $(date +%s) - start )) s"
    sanitized_suite
    echo "ci: sanitizer suite done after $(( $(date +%s) - start )) s"
    ;;
esac
