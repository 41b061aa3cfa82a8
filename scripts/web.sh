#!/usr/bin/env bash
# Builds the page into build/web/ (index.html, creakwood.js, .wasm, .data) and the command line for
# node into build/web-cmake/: the libraries from Debian's sources first (once), then the game.
# Needs emscripten (scripts/setup.sh web installs it). WEB_JOBS sets the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # emscripten's optimiser needs Debian's acorn
if ! command -v emcc >/dev/null; then
  echo "scripts/web.sh: emscripten is not installed (scripts/setup.sh web installs it)" >&2
  exit 2
fi
scripts/web-deps.sh
[ -f build/web-cmake/build.ninja ] || cmake --preset web >/dev/null
cmake --build --preset web -j "${WEB_JOBS:-$(nproc)}"
echo "The page is in build/web/; scripts/serve-web.sh serves it on http://127.0.0.1:8000/"
