#!/usr/bin/env bash
# The browser build's checks, each skipped (exit 77) with the reason when its part is missing:
#   web-test.sh page [SCREENSHOT_DIR]   the page in headless Chromium (tests/web/page_test.js)
#   web-test.sh walkthrough             chapter 1's car walkthrough as wasm under node = native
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
  *) echo "usage: web-test.sh page [SCREENSHOT_DIR] | walkthrough NATIVE_CREAKWOOD" >&2; exit 2 ;;
esac
