#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, clang) and runs each over its seed corpus.
#   scripts/fuzz.sh            a short run: a fixed number of inputs per target (./check runs this)
#   scripts/fuzz.sh SECONDS    a long run: SECONDS per target
# New inputs go to build/fuzz/corpus/, crashes to build/fuzz/crashes/. Keep every input that
# ever crashed: copy it into tests/fuzz/corpus/TARGET/ with the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++-14 >/dev/null; then
  echo "fuzz: clang++-14 is not installed, skipping"
  exit 0
fi
if [ ! -f build/fuzz/build.ninja ]; then cmake --preset fuzz >/dev/null; fi
targets=(save_document script prefs_settings scene nav_tile)
cmake --build --preset fuzz -j"${JOBS:-6}" --target "${targets[@]/#/fuzz_}"

seconds="${1:-}"
# Inputs per target in the short run, about 5 s each on one core.
declare -A runs=([save_document]=100000 [script]=80000 [prefs_settings]=15000 [scene]=5000 [nav_tile]=30000)
export ASAN_OPTIONS="detect_leaks=0"
# The file loaders write a scratch file per input: memory-backed when the machine has it.
scratch_root=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch_root=/dev/shm; fi
TMPDIR="$(mktemp -d "$scratch_root/creakwood-fuzz.XXXXXX")"
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
mkdir -p build/fuzz/crashes
for target in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$target"
  if [ -n "$seconds" ]; then limit=(-max_total_time="$seconds"); else limit=(-runs="${runs[$target]}" -seed=1); fi
  echo "fuzz: $target ${limit[*]}"
  set +e
  "build/fuzz/fuzz_$target" "${limit[@]}" -max_len=65536 -timeout=10 \
    -artifact_prefix="build/fuzz/crashes/$target-" \
    "build/fuzz/corpus/$target" "tests/fuzz/corpus/$target" >"build/fuzz/$target.log" 2>&1
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    tail -40 "build/fuzz/$target.log"
    echo "fuzz: $target failed; the input is in build/fuzz/crashes/"
    exit 1
  fi
  grep -E "^Done [0-9]+ runs" "build/fuzz/$target.log" || tail -2 "build/fuzz/$target.log"
done
