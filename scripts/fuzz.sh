#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) into build-fuzz/ and runs
# them: every target's seed corpus (tests/fuzz/corpus/<name>) is replayed
# first, then new inputs are tried.
#
#   scripts/fuzz.sh [target|all] [seconds] [max-inputs]
#
# target: a name such as "markdowninline" (fuzz_ prefix optional); all by
# default. seconds: time per target (default 60). max-inputs: stop a target
# after that many inputs (default: no limit). CI runs
#   scripts/fuzz.sh all 120 50000
# A crash, a leak, undefined behaviour, a broken check or an input slower
# than 1 s ends that target with a failure; the input is kept under
# out/fuzz/artifacts/, and the script exits non-zero when any target failed.
# New inputs the fuzzer finds go to out/fuzz/corpus/<name>, never into the
# seeds; to keep one as a seed, copy it there by hand.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-all}
seconds=${2:-60}
max_inputs=${3:-0}

if [ ! -f build-fuzz/CMakeCache.txt ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DTESSARO_FUZZ=ON "${launcher[@]}" >/dev/null
fi
cmake --build build-fuzz --target fuzzers >/dev/null

names=()
if [ "$target" = all ]; then
  for seeds in tests/fuzz/corpus/*/; do names+=("$(basename "$seeds")"); done
else
  names=("${target#fuzz_}")
fi

dictionary_of() {
  case "$1" in
    markdown*) echo tests/fuzz/markdown.dict ;;
    interpret|notices|shops|settings|pairinglink) echo tests/fuzz/json.dict ;;
  esac
}

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p out/fuzz/artifacts out/fuzz/logs

failed=()
for name in "${names[@]}"; do
  program=build-fuzz/tests/fuzz/fuzz_$name
  seeds=tests/fuzz/corpus/$name
  [ -x "$program" ] || { echo "no fuzz target $name" >&2; exit 2; }
  [ -d "$seeds" ] || { echo "no seed corpus $seeds" >&2; exit 2; }
  work=out/fuzz/corpus/$name
  mkdir -p "$work"
  options=(-max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -max_len=4096
           -print_final_stats=1 -artifact_prefix="out/fuzz/artifacts/$name-")
  [ "$max_inputs" -gt 0 ] && options+=(-runs="$max_inputs")
  dictionary=$(dictionary_of "$name")
  [ -n "$dictionary" ] && options+=(-dict="$dictionary")
  log=out/fuzz/logs/$name.log
  start=$(date +%s)
  if "$program" "${options[@]}" "$work" "$seeds" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz $name: ok, $runs inputs in $(( $(date +%s) - start )) s"
  else
    echo "fuzz $name: FAILED (log $log)"
    grep -E 'ERROR|fuzz check failed|Test unit written|SUMMARY' "$log" | head -5 || true
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets that failed: ${failed[*]}"
  exit 1
fi
