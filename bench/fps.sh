#!/usr/bin/env bash
# The window's frame rate in the menu and in every level, at one graphics step, on a virtual display with
# Mesa's software renderer:
#   bench/fps.sh [-b HUNT] [-s 0|1|2] [-o on|off] [-t THREADS] [-w WIDTH -h HEIGHT] [-c CPUS]
# -s is the stored graphics step (0 Smooth, 1 High, 2 Ultra; default 0, the first launch's); -o whether the
# engine's shadows are on (a stored 1 or 2 leaves them on; "off" presses Smooth then the step in the settings,
# as a player can, which switches them off until the next start); -t is LP_NUM_THREADS; -c the cores the
# whole run is pinned to (taskset; default 2, or 2-3 for two threads). Prints one line a place: the scene's
# frames from its load on (a level's briefing included), and a level's 600 frames in play after it:
#   menu 61.2 fps (16.3 ms drawing)
#   1.1 Meadow 64.0 fps (15.6 ms drawing); in play 66.1 fps (15.1 ms)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
hunt=$root/build/release/hunt
step=0
shadows=on
threads=1
width=1280
height=720
cpus=
while getopts "b:s:o:t:w:h:c:" opt; do
  case $opt in
    b) hunt=$OPTARG ;;
    s) step=$OPTARG ;;
    o) shadows=$OPTARG ;;
    t) threads=$OPTARG ;;
    w) width=$OPTARG ;;
    h) height=$OPTARG ;;
    c) cpus=$OPTARG ;;
    *) exit 2 ;;
  esac
done
if [ -z "$cpus" ]; then
  if [ "$threads" -gt 1 ]; then cpus=2-$((1 + threads)); else cpus=2; fi
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every level open, the privacy accepted and the step stored, as after some play.
seed_store() {
  mkdir -p "$1"
  cat >"$1/prefs.json" <<EOF
{
  "version": 1,
  "values": {
    "FirstLaunch": {"int": 1},
    "Privacy": {"int": 1},
    "ShadowSetting": {"int": $step},
    "level0": {"int": 1}, "level1": {"int": 1}, "level2": {"int": 1},
    "level2_0": {"int": 1}, "level2_1": {"int": 1}
  }
}
EOF
}

settings=
if [ "$shadows" = off ] && [ "$step" != 0 ]; then
  button=$([ "$step" = 1 ] && echo High || echo Ultra)
  settings="press SettingsButton
frames 30
press SmoothGraphicsButton
press ${button}GraphicsButton
press SettingsOkButton
frames 30"
fi

# "F fps (D ms" from a line of the frame counts.
figure() {
  local fps ms
  fps=$(sed -n 's/.* frames, \([0-9.]*\) fps.*/\1/p' <<<"$1")
  ms=$(sed -n 's/.*drawing \([0-9.]*\) ms.*/\1/p' <<<"$1")
  echo "${fps:-?} fps (${ms:-?} ms"
}

# One run a place: the scene's figure covers its frames from the load on (briefing included).
run() {
  local name=$1 button=$2 scene=$3
  local data=$work/$button
  seed_store "$data"
  local script=$work/$button.hunt
  {
    echo "wait 7"
    echo "$settings"
    if [ "$button" != menu ]; then
      echo "press $button"
      echo "wait 9"
      echo "press BriefingOkButton"
      echo "fps"
    fi
    echo "frames 600"
    echo "fps"
  } >"$script"
  local out
  out=$(LP_NUM_THREADS=$threads taskset -c "$cpus" xvfb-run -a -s "-screen 0 ${width}x${height}x24" \
    "$hunt" --data-dir "$data" play --width "$width" --height "$height" --script "$script" --report-fps 2>&1 |
    grep -E "^play: scene $scene |fps [0-9]+ frames" || true)
  local scene_line play_line
  scene_line=$(grep "^play: scene" <<<"$out" || true)
  play_line=$(grep "fps [0-9]* frames" <<<"$out" | tail -1 || true)
  local line
  line="$name $(figure "$scene_line") drawing)"
  if [ "$button" != menu ]; then line="$line; in play $(figure "$play_line"))"; fi
  echo "$line"
}

echo "# step $step, shadows $shadows, ${width}x${height}, LP_NUM_THREADS=$threads, cores $cpus, $("$hunt" --version)"
run menu menu 1
run "1.1 Meadow" Mode1Level1Button 2
run "1.2 Pine Ridge" Mode1Level2Button 2
run "1.3 Savanna Dusk" Mode1Level3Button 2
run "2.1 River Bend" Mode2Level1Button 3
run "2.2 Frozen Tundra" Mode2Level2Button 3
