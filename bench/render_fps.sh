#!/usr/bin/env bash
# Frames per second of the renderer at 1280x720 under Xvfb with Mesa's software
# renderer (llvmpipe), by day and at night (headlights and street lamps on).
# Usage: bench/render_fps.sh [path/to/haulway] [frames]
set -euo pipefail
bin=${1:-"$(dirname "$0")/../build/haulway"}
frames=${2:-600}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for scene in RenderTest RenderTestNight; do
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$bin" --scene "$scene" --frames "$frames" --width 1280 --height 720 --no-vsync \
    --report-fps --data-dir "$data" 2>/dev/null | grep '^fps:'
done
