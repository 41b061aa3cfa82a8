#!/usr/bin/env bash
# Instructions per frame of a benchmark scene under callgrind (independent of the machine's load).
# Usage: bench/callgrind.sh [level|level-noprops|demo|calls|calls-none|grannies:N|chase:N] [frames]   (release build first)
#        bench/callgrind.sh load:SCENE | load-built:SCENE   instructions of one load of a shipped scene, with
#                                                           its baked navmesh or (a copy without it) building it
set -euo pipefail
cd "$(dirname "$0")/.."
scene="${1:-level}"
frames="${2:-600}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
case "$scene" in
  load:* | load-built:*)
    file="assets/scenes/${scene#*:}.json"
    if [ "${scene%%:*}" = load-built ]; then cp "$file" "$out/"; file="$out/${scene#*:}.json"; fi
    valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --toggle-collect='cw::Engine::LoadSceneFileNow*' \
      build/release/creakwood_frames "$file" 0 0 >/dev/null 2>&1
    total=$(callgrind_annotate "$out/cg.out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
    echo "$scene: $total instructions to load"
    exit 0
    ;;
esac
valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --toggle-collect='cw::bench::MeasuredFrames*' \
  build/release/creakwood_frames "$scene" "$frames" 2>/dev/null
callgrind_annotate "$out/cg.out" >"$out/report.txt" 2>/dev/null
total=$(awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}' "$out/report.txt")
echo "$scene: $((total / frames)) instructions a frame ($total over $frames frames)"
# PROFILE=1 also prints the functions that cost the most (self cost).
if [ "${PROFILE:-0}" = 1 ]; then sed -n '/file:function/,$p' "$out/report.txt" | head -25 | cut -c1-160; fi
