#!/usr/bin/env bash
# Runs a command on a virtual X server (Xvfb) with Mesa's software OpenGL. Exits 77, which CTest
# reports as skipped, when no X server can start here. The server picks a free display number
# itself (-displayfd), so tests running side by side never share or kill each other's server.
set -uo pipefail
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "skipped: Xvfb is not installed (scripts/setup.sh installs xvfb)"
  exit 77
fi
tmp="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -maxclients 2048 3>"$tmp/display" 2>"$tmp/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 200); do
  [ -s "$tmp/display" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "skipped: no virtual X server could start here: $(tail -1 "$tmp/log")"
    exit 77
  fi
  sleep 0.05
done
if [ ! -s "$tmp/display" ]; then
  echo "skipped: the virtual X server did not start within 10 s"
  exit 77
fi
export DISPLAY=":$(head -1 "$tmp/display")"
unset WAYLAND_DISPLAY
"$@"
