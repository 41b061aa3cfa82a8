#!/usr/bin/env bash
# The browser build's checks, each skipped (exit 77) with the reason when its part is missing:
#   web-test.sh page [SCREENSHOT_DIR]   the page in headless Chromium (tests/web/page_test.js)
#   web-test.sh walkthrough NATIVE      chapter 1's car walkthrough as wasm under node = native
#   web-test.sh replay NATIVE           runs recorded natively replay as wasm with the same hashes
set -euo pipefail
cd "$(dirname "$0")/.."
skip() { echo "SKIPPED: $*" >&2; exit 77; }
case "${1:-}" in
  page)
    [ -f build/web/creakwood.wasm ] || skip "no page in build/web/ (scripts/setup.sh web builds it)"
    command -v "${CHROMIUM:-chromium}" >/dev/null || skip "no chromium (scripts/setup.sh web installs it)"
    [ -d build/web-test/node_modules/puppeteer-core ] || skip "no puppeteer-core (scripts/setup.sh web installs it)"
    NODE_PATH="$PWD/build/web-test/node_modules" exec node tests/web/page_test.js build/web ${2:+"$2"}
    ;;
  walkthrough)
    native="${2:?usage: web-test.sh walkthrough NATIVE_CREAKWOOD}"
    [ -f build/web-cmake/creakwood.js ] || skip "no command line for node in build/web-cmake/ (scripts/setup.sh web builds it)"
    args=(run --assets assets --scene game --mode 0 --seed 2 --seconds 420 --script assets/scripts/game_car.txt --narrate)
    dir="$(mktemp -d)"
    trap 'rm -rf "$dir"' EXIT
    "$native" "${args[@]}" --data-dir "$dir/native-data" >"$dir/native.out" 2>"$dir/native.err"
    node --no-experimental-fetch build/web-cmake/creakwood.js "${args[@]}" --data-dir "$dir/wasm-data" \
      >"$dir/wasm.out" 2>"$dir/wasm.err"
    diff "$dir/native.out" "$dir/wasm.out" && diff "$dir/native.err" "$dir/wasm.err"
    echo "the walkthrough as wasm printed what the native run printed ($(wc -l <"$dir/native.out") + $(wc -l <"$dir/native.err") lines)"
    ;;
  replay)
    # Each run is recorded by the native build, which prints a state hash every half second, and
    # replayed from that recording as wasm: every hash the same, and the replay printing what the
    # native build's own replay of it prints.
    native="${2:?usage: web-test.sh replay NATIVE_CREAKWOOD}"
    [ -f build/web-cmake/creakwood.js ] || skip "no command line for node in build/web-cmake/ (scripts/setup.sh web builds it)"
    dir="$(mktemp -d)"
    trap 'rm -rf "$dir"' EXIT
    runs=("game 2 420 game_car" "game2 2 300 game2_boat" "demo 3 45.4 demo")
    for run in "${runs[@]}"; do
      read -r scene seed seconds script <<<"$run"
      common=(run --assets assets --seconds "$seconds" --hash-every 30)
      # The demo's script runs on past these seconds (exit 3); the recording holds what ran.
      "$native" "${common[@]}" --scene "$scene" --mode 0 --seed "$seed" --script "assets/scripts/$script.txt" \
        --record "$dir/$script.rec" --data-dir "$dir/$script-recorded" >"$dir/$script.recorded" 2>&1 || true
      for side in native wasm; do
        code=0
        if [ "$side" = native ]; then
          "$native" "${common[@]}" --replay "$dir/$script.rec" --data-dir "$dir/$script-$side" >"$dir/$script.$side" 2>&1 || code=$?
        else
          node --no-experimental-fetch build/web-cmake/creakwood.js "${common[@]}" --replay "$dir/$script.rec" \
            --data-dir "$dir/$script-$side" >"$dir/$script.$side" 2>&1 || code=$?
        fi
        echo "exit code $code" >>"$dir/$script.$side"
      done
      diff <(grep '^hash ' "$dir/$script.recorded") <(grep '^hash ' "$dir/$script.wasm") ||
        { echo "FAIL: $script's hashes replayed as wasm differ from its native recording's" >&2; exit 1; }
      diff "$dir/$script.native" "$dir/$script.wasm" ||
        { echo "FAIL: $script's replay as wasm prints otherwise than the native replay" >&2; exit 1; }
      echo "$script: $(grep -c '^hash ' "$dir/$script.recorded") hashes over $seconds s alike"
    done
    ;;
  *) echo "usage: web-test.sh page [SCREENSHOT_DIR] | walkthrough NATIVE_CREAKWOOD | replay NATIVE_CREAKWOOD" >&2; exit 2 ;;
esac
