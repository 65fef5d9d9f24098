#!/usr/bin/env bash
# The same frame of the Meadow at each graphics step, with the engine's shadows on and off, as the settings
# panel leaves them: docs/step-smooth.png, docs/step-high-shadows.png, docs/step-high.png,
# docs/step-ultra-shadows.png and docs/step-ultra.png (a first Smooth press switches the shadows off until
# the next start, which is how High and Ultra come to be without them). Prints each
# picture's `shading` line: the fragments it shaded and the texels they may read.
#   bench/step_shots.sh [-b HUNT] [-o DIR] [-w WIDTH -h HEIGHT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
hunt=$root/build/release/hunt
out=$root/docs
width=1280
height=720
while getopts "b:o:w:h:" opt; do
  case $opt in
    b) hunt=$OPTARG ;;
    o) out=$OPTARG ;;
    w) width=$OPTARG ;;
    h) height=$OPTARG ;;
    *) exit 2 ;;
  esac
done
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name, stored step, the two buttons pressed in the settings (the same number of frames every time)
shot() {
  local name=$1 step=$2 first=$3 second=$4
  local data=$work/$name
  mkdir -p "$data"
  cat >"$data/prefs.json" <<EOF
{"version": 1, "values": {"FirstLaunch": {"int": 1}, "Privacy": {"int": 1}, "ShadowSetting": {"int": $step}}}
EOF
  cat >"$work/$name.hunt" <<EOF
wait 7
press SettingsButton
frames 30
press ${first}GraphicsButton
press ${second}GraphicsButton
press SettingsOkButton
frames 30
press Mode1Level1Button
wait 9
press BriefingOkButton
look 40 -6
frames 60
render
screenshot $out/step-$name.png
shading
EOF
  xvfb-run -a -s "-screen 0 ${width}x${height}x24" "$hunt" --seed 7 --data-dir "$data" play --width "$width" \
    --height "$height" --script "$work/$name.hunt" | grep -E " (render|shading) " | sed "s/^/$name: /" || true
}

shot smooth 0 Smooth Smooth
shot high-shadows 1 High High
shot high 1 Smooth High
shot ultra-shadows 2 Ultra Ultra
shot ultra 2 Smooth Ultra
