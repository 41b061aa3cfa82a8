#!/usr/bin/env bash
# Serves the page built by scripts/web.sh on the loopback address only: http://127.0.0.1:PORT/
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8000}"
[ -f build/web/index.html ] || { echo "no page in build/web/: run scripts/web.sh first" >&2; exit 2; }
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
