#!/usr/bin/env bash
# Frames per second of the real game world at 1280x720 under Xvfb with Mesa's
# software renderer (llvmpipe): driving in a city by day, on a highway at night
# with the headlights on, and standing in a city street with the whole traffic
# pool on the road against the same street without traffic. Each case drives the game with a console
# script, then times `frames N` between two markers; the CPU time of the whole
# process (game and llvmpipe's threads) per frame is printed too, as it is
# steadier than wall time on a loaded machine.
# Usage: bench/game_fps.sh [path/to/haulway] [frames] [runs]
# (SIZE=WxH sets another window size, to tell per-pixel from per-frame costs)
set -euo pipefail
bin=${1:-"$(dirname "$0")/../build/haulway"}
frames=${2:-300}
runs=${3:-1}
size=${SIZE:-1280x720}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '{"FirstRun": 0}' >"$work/settings.json"
tick=$(getconf CLK_TCK)

# Setup of each case; the timed part (frames 0, frames N) is added below.
city_day='frames 5
click "Menu/Mode ARROWS"
click Menu/Cities/LYON
frames 60
input steer 0 throttle 0.5 brake 0'
highway_night='frames 5
click "Menu/Mode ARROWS"
click Menu/Cities/LYON
frames 30
teleport R00_T00/Lanes/Fwd5
frames 10
teleport R00_T03/Lanes/Fwd1
frames 10
set DayNight DayNight.colorTimer 10
set DayNight DayNight.toDay false
click HUD/LightButton
input steer 0 throttle 1 brake 0
frames 60'

# A street of LYON with the whole traffic pool on the road (a spawn every quarter of a
# second while the truck rolls in, then it stands), and the same view with no traffic.
city_traffic='frames 5
click "Menu/Mode ARROWS"
click Menu/Cities/LYON
frames 30
set - TrafficManager.spawnTime 0.25
input steer 0 throttle 0.3 brake 0
wait 9
input steer 0 throttle 0 brake 0.6
wait 1.5
input steer 0 throttle 0 brake 0
dump'
city_no_traffic="${city_traffic/set - TrafficManager.spawnTime 0.25/set - TrafficManager._spawnTimer 100000}"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

measure() {
  local name=$1 setup=$2
  printf '%s\nframes 0\nframes %s\nquit\n' "$setup" "$frames" >"$work/script.txt"
  coproc GAME {
    LIBGL_ALWAYS_SOFTWARE=1 exec xvfb-run -a -s "-screen 0 ${size}x24" \
      "$bin" --width "${size%x*}" --height "${size#*x}" --no-vsync --data-dir "$work" \
      --script "$work/script.txt" 2>"$work/stderr.txt"
  }
  # The last two frame replies are those of `frames 0` and `frames N`.
  local pid=$GAME_PID game="" line t0="" c0="" f0="" t1="" c1="" f1="" cars=""
  while IFS= read -r line <&"${GAME[0]}"; do
    if [[ $line == *'"traffic":'* ]]; then cars=$( (grep -o '"curNode"' <<<"$line" || true) | wc -l); fi
    [[ $line == '{"frame":'* ]] || continue
    [[ -n $game ]] || game=$(pgrep -P "$pid" -x haulway | head -1)
    t0=$t1 c0=$c1 f0=$f1
    t1=$EPOCHREALTIME c1=$(cpu_ticks "$game") f1=${line//[^0-9]/}
  done
  wait "$pid" || true
  local renderer
  renderer=$(grep -o 'Window: .*' "$work/stderr.txt" | head -1 | sed 's/^Window: //')
  if [[ -z $f0 || $((f1 - f0)) -ne $frames ]]; then
    echo "$name: the script did not run to the end; see its log:" >&2
    tail -5 "$work/stderr.txt" >&2
    return 1
  fi
  awk -v n="$frames" -v t0="$t0" -v t1="$t1" -v c0="$c0" -v c1="$c1" -v hz="$tick" \
    -v name="$name" -v size="$size" -v r="$renderer" 'BEGIN {
      s = t1 - t0; cpu = (c1 - c0) / hz
      printf "%s: %.1f fps (%d frames in %.2f s at %s, %.1f ms CPU per frame); renderer: %s\n",
             name, n / s, n, s, size, 1000 * cpu / n, r }'
  [[ -z $cars ]] || echo "  cars on the road as the timing began: $cars"
}

for ((r = 0; r < runs; ++r)); do
  measure "city by day" "$city_day"
  measure "highway at night, headlights" "$highway_night"
  measure "city street, whole traffic pool" "$city_traffic"
  measure "city street, no traffic" "$city_no_traffic"
done
