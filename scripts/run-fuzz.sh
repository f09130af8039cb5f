#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build from its seeds: for a number of seconds
# each (the corpus kept and grown in <build>/corpus/<name>), or for a fixed
# number of inputs each from a fresh corpus.
# Usage: scripts/run-fuzz.sh <build folder> <seconds> [runs]
set -euo pipefail
build=${1:?build folder}
seconds=${2:-60}
runs=${3:-}
shopt -s nullglob
fuzzers=("$build"/fuzz_*)
[ ${#fuzzers[@]} -gt 0 ] || { echo "no fuzzers in $build" >&2; exit 1; }
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=0
for fuzzer in "${fuzzers[@]}"; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  name=${name#fuzz_}
  corpus="$build/corpus/$name"
  if [ -n "$runs" ]; then
    corpus="$build/corpus-check/$name"
    rm -rf "$corpus"
  fi
  seeds="$build/seeds/$name"
  rm -rf "$seeds"
  mkdir -p "$corpus"
  LR_FUZZ_SEEDS="$seeds" "$fuzzer" >/dev/null 2>&1
  mkdir -p "$build/findings/$name"
  limit=(-max_total_time="$seconds")
  # A fixed number of inputs is a check: the same inputs every time.
  [ -n "$runs" ] && limit=(-runs="$runs" -seed=1)
  if [ -n "$runs" ]; then echo "fuzz $name: $runs inputs"; else echo "fuzz $name: $seconds seconds"; fi
  if ! "$fuzzer" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=0 \
      -artifact_prefix="$build/findings/$name/" "$corpus" "$seeds" >"$build/findings/$name.log" 2>&1; then
    echo "FAILED fuzz $name: see $build/findings/$name.log" >&2
    tail -30 "$build/findings/$name.log" >&2
    failed=1
  fi
done
exit $failed
