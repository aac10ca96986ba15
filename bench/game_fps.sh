#!/usr/bin/env bash
# Frames per second of the real game world at 1280x720 under Xvfb with Mesa's
# software renderer (llvmpipe): driving in a city by day, on a highway at night
# with the headlights on, on a highway by day with a job's trailer, standing in a
# city street with the whole traffic pool on the road against the same street
# without traffic, and that street at night with the headlights on, with and without
# its traffic. Each case
# drives the game with a console script, then times `frames N` between two
# markers; the CPU time of the whole process (game and llvmpipe's threads) per
# frame is printed too, as it is steadier than wall time on a loaded machine,
# with the process's peak resident memory and, from a build that has the console's
# `profile` command, the renderer's figures per pass of the timed frames.
# Usage: bench/game_fps.sh [path/to/haulway] [frames] [runs]
#   SIZE=WxH      another window size, to tell per-pixel from per-frame costs
#   COMPARE=BIN   a second build (say, the one before a change): every case runs on
#                 both in turn, and the end prints the median of each and their ratio
#   CASES="a b"   only these cases (their short names are printed with each line)
#   LOAD=1        print the machine's load average before each case
set -euo pipefail
bin=${1:-"$(dirname "$0")/../build/haulway"}
frames=${2:-300}
runs=${3:-1}
size=${SIZE:-1280x720}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tick=$(getconf CLK_TCK)

# Setup of each case; the timed part (profile, frames 0, frames N, profile) is added below.
declare -A setup title
order=(city-day highway-night highway-day-trailer city-traffic city-no-traffic city-night-traffic
  city-night-no-traffic)
title[city-day]="city by day"
setup[city-day]='frames 5
click "Menu/Mode ARROWS"
click Menu/Cities/LYON
frames 60
input steer 0 throttle 0.5 brake 0'
title[highway-night]="highway at night, headlights"
setup[highway-night]='frames 5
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
# A job taken at LYON's first mission point couples its trailer; then out on the
# road to GENEVA by day.
title[highway-day-trailer]="highway by day, trailer"
setup[highway-day-trailer]='frames 5
click "Menu/Mode ARROWS"
click Menu/Cities/LYON
frames 30
teleport LYON/Props/MissionPoint0/GetJobText
frames 5
click HUD/SelectMissionScreen/Job0/Take
frames 5
teleport R00_T00/Lanes/Fwd5
frames 10
teleport R00_T03/Lanes/Fwd1
frames 10
input steer 0 throttle 1 brake 0
frames 60'

# A street of LYON with the whole traffic pool on the road (a spawn every quarter of a
# second while the truck rolls in, then it stands), the same view with no traffic, and
# the same street at night with the truck's lights on.
title[city-traffic]="city street, whole traffic pool"
setup[city-traffic]='frames 5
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
title[city-no-traffic]="city street, no traffic"
setup[city-no-traffic]="${setup[city-traffic]/set - TrafficManager.spawnTime 0.25/set - TrafficManager._spawnTimer 100000}"
title[city-night-traffic]="city street at night, headlights, whole traffic pool"
setup[city-night-traffic]="${setup[city-traffic]/frames 30/frames 30
set DayNight DayNight.colorTimer 10
set DayNight DayNight.toDay false
click HUD/LightButton}"
# That street at night with the lights on and no traffic: the same for builds whose
# traffic fills the pool differently.
title[city-night-no-traffic]="city street at night, headlights, no traffic"
setup[city-night-no-traffic]="${setup[city-night-traffic]/set - TrafficManager.spawnTime 0.25/set - TrafficManager._spawnTimer 100000}"

cases=(${CASES:-${order[*]}})
for c in "${cases[@]}"; do
  [[ -n ${setup[$c]:-} ]] || { echo "no case named '$c' (cases: ${order[*]})" >&2; exit 2; }
done

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak_kib() { awk '/^VmHWM/ {print $2}' "/proc/$1/status"; }

# measure BINARY CASE: one line of figures (and the profile's lines); the CPU ms per
# frame goes to $work/ms.
measure() {
  local bin=$1 name=$2
  printf '%s\nprofile\nframes 0\nframes %s\nprofile\nquit\n' "${setup[$name]}" "$frames" \
    >"$work/script.txt"
  rm -rf "$work/data" && mkdir -p "$work/data"
  echo '{"FirstRun": 0}' >"$work/data/settings.json"
  [[ -z ${LOAD:-} ]] || echo "  load average: $(cut -d' ' -f1-3 /proc/loadavg)"
  coproc GAME {
    LIBGL_ALWAYS_SOFTWARE=1 exec xvfb-run -a -s "-screen 0 ${size}x24" \
      "$bin" --width "${size%x*}" --height "${size#*x}" --no-vsync --seed 4 \
      --data-dir "$work/data" --script "$work/script.txt" 2>"$work/stderr.txt"
  }
  # The last two frame replies are those of `frames 0` and `frames N`.
  # The game's process name, as the kernel keeps it (15 characters at most).
  local comm
  comm=$(basename "$bin" | cut -c1-15)
  local pid=$GAME_PID game="" line t0="" c0="" f0="" t1="" c1="" f1="" cars="" peak="" profile=""
  while IFS= read -r line <&"${GAME[0]}"; do
    if [[ $line == *'"traffic":'* ]]; then cars=$( (grep -o '"curNode"' <<<"$line" || true) | wc -l); fi
    if [[ $line == '{"profile":'* ]]; then profile=$line; fi
    [[ $line == '{"frame":'* ]] || continue
    [[ -n $game ]] || game=$(pgrep -P "$pid" -x "$comm" | head -1)
    t0=$t1 c0=$c1 f0=$f1
    t1=$EPOCHREALTIME c1=$(cpu_ticks "$game") f1=${line//[^0-9]/}
    peak=$(peak_kib "$game")
  done
  wait "$pid" || true
  local renderer
  renderer=$(grep -o 'Window: .*' "$work/stderr.txt" | head -1 | sed 's/^Window: //')
  if [[ -z $f0 || $((f1 - f0)) -ne $frames ]]; then
    echo "${title[$name]}: the script did not run to the end; see its log:" >&2
    tail -5 "$work/stderr.txt" >&2
    return 1
  fi
  awk -v n="$frames" -v t0="$t0" -v t1="$t1" -v c0="$c0" -v c1="$c1" -v hz="$tick" \
    -v name="${title[$name]} [$name]" -v size="$size" -v r="$renderer" -v peak="$peak" \
    -v out="$work/ms" 'BEGIN {
      s = t1 - t0; cpu = (c1 - c0) / hz
      printf "%s: %.1f fps (%d frames in %.2f s at %s, %.1f ms CPU per frame, peak RSS %.0f MiB); renderer: %s\n",
             name, n / s, n, s, size, 1000 * cpu / n, peak / 1024, r
      printf "%.3f\n", 1000 * cpu / n > out }'
  [[ -z $cars ]] || echo "  cars on the road as the timing began: $cars"
  # The renderer's figures per pass, averaged over the timed frames.
  [[ -z $profile ]] || python3 -c '
import json, sys
p = json.loads(sys.argv[1])["profile"]
gpu = lambda v: "" if v < 0 else ", %.2f ms GPU" % v
print("  per frame, %d frames: %.2f ms CPU in the renderer%s" % (p["frames"], p["cpuMs"], gpu(p["gpuMs"])))
for s in p["passes"]:
    print("    %-8s %6.2f ms CPU%s, %5.0f draws, %7.0f triangles, %5.0f state changes" %
          (s["name"], s["cpuMs"], gpu(s["gpuMs"]), s["draws"], s["triangles"], s["stateChanges"]))
' "$profile"
}

declare -A samples
for ((r = 0; r < runs; ++r)); do
  for c in "${cases[@]}"; do
    measure "$bin" "$c"
    samples[$c,a]+="$(cat "$work/ms") "
    if [[ -n ${COMPARE:-} ]]; then
      echo -n "  (compared) "
      measure "$COMPARE" "$c"
      samples[$c,b]+="$(cat "$work/ms") "
    fi
  done
done

if [[ -n ${COMPARE:-} ]]; then
  echo "Median CPU ms per frame over $runs run(s): $bin against $COMPARE"
  median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
  for c in "${cases[@]}"; do
    a=$(median <<<"${samples[$c,a]}") b=$(median <<<"${samples[$c,b]}")
    awk -v a="$a" -v b="$b" -v n="${title[$c]} [$c]" \
      'BEGIN { printf "  %-55s %7.1f against %7.1f ms: %.2f of it\n", n, a, b, a / b }'
  done
fi
