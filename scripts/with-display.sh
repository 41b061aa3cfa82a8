#!/usr/bin/env bash
# Runs a command on a virtual X server (Xvfb) with Mesa's software OpenGL. Exits 77, which CTest
# reports as skipped, when no X server can start here.
set -uo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed (scripts/setup.sh installs xvfb and xauth)"
  exit 77
fi
screen=(-s "-screen 0 1280x720x24 -nolisten tcp")
if ! xvfb-run -a "${screen[@]}" true >/dev/null 2>&1; then
  echo "skipped: no virtual X server could start here"
  exit 77
fi
exec xvfb-run -a "${screen[@]}" "$@"
