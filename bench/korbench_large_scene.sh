#!/bin/sh
# A world of one scene of N placed rectangles, made, saved, reopened,
# compiled and opened in the studio on an Xvfb, each step timed beside a
# baseline of the same run:
#
#   bench/korbench_large_scene.sh BIN [N]
#
# BIN is the folder of the programs (build/bench/bin); N is 100,000 without
# an argument. The steps:
#   1. kvscene build of a script of N rectangles, each with its place, width
#      and height set by name ("node 37 R1", "set R1 1 =pt(..)", ...), and of
#      one of N / 10 (the ratio shows how the build grows; 10 for linear);
#   2. korproj script: the scene list imported into a new world, saved;
#   3. korproj open and korproj compile of the saved world;
#   4. the studio (korbench) started on an Xvfb of its own with the world:
#      the seconds to its first window ("Korvane Studio" found by xdotool),
#      and to the scene shown in its scene editor (opened from the world
#      tree, the script's line after the open printing "ok"), beside
#      korproj's open of the same world.
# Every program is timed by the wall clock from its start; the studio and
# the Xvfb are stopped by their process ids, also when a step fails.
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 <bin folder> [N]" >&2
  exit 2
fi
bin=$(cd "$1" && pwd)
count=${2:-100000}
work=$(mktemp -d)
xvfb=""
studio=""
cleanup() {
  if [ -n "$studio" ]; then kill "$studio" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

now() { date +%s.%N; }
since() { echo "$(now) - $1" | bc; }
ratio() { echo "scale=2; $1 / $2" | bc; }

# A grid of rectangles 0.12 inch apart.
script() {
  awk -v n="$1" 'BEGIN {
    side = int(sqrt(n)); if (side * side < n) ++side
    print "scene Big"; print "level"; print "entry"
    for (i = 0; i < n; ++i) {
      x = (i % side - side / 2) * 0.12; y = (int(i / side) - side / 2) * 0.12
      printf "node 37 R%d\nset R%d 1 =pt(%.2f, %.2f)\nset R%d 2 0.08\nset R%d 3 0.08\n", i, i, x, y, i, i
    }
  }'
}

export KORVANE_HOME="$work/home" TMP="$work/tmp"
mkdir -p "$KORVANE_HOME" "$TMP" "$work/world"

script "$((count / 10))" >"$work/small.txt"
script "$count" >"$work/big.txt"
start=$(now)
"$bin/kvscene" build "$work/small.txt" "$work/small.scenes" >/dev/null
small=$(since "$start")
start=$(now)
"$bin/kvscene" build "$work/big.txt" "$work/big.scenes" >/dev/null
big=$(since "$start")
echo "kvscene build of $((count / 10)) rectangles: $small s"
echo "kvscene build of $count rectangles: $big s ($(ratio "$big" "$small")x the tenth)"

printf 'import-scenes %s\n' "$work/big.scenes" >"$work/import.txt"
start=$(now)
"$bin/korproj" script "$work/import.txt" --save "$work/world/big.kpx" >"$work/import.out"
echo "korproj import and save: $(since "$start") s"
start=$(now)
"$bin/korproj" open "$work/world/big.kpx" >/dev/null
open=$(since "$start")
echo "korproj open: $open s"
start=$(now)
"$bin/korproj" compile "$work/world/big.kpx" >"$work/compile.out"
echo "korproj compile: $(since "$start") s ($(grep -c '^identifier' "$work/compile.out") identifiers)"

# The studio on an X server of its own: the first window, then the scene.
: >"$work/display"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
display=":$(cat "$work/display")"
printf 'wait-idle\nselect bar:World/#17133 big.kpx>Scenes>Big\nkey bar:World/#17133 Return\nwait-idle\n' \
  >"$work/open.txt"
start=$(now)
DISPLAY=$display KORVANE_HEADLESS=0 "$bin/korbench" --size 1200x900 --script "$work/open.txt" \
  "$work/world/big.kpx" >"$work/studio.out" 2>"$work/studio.err" &
studio=$!
window=""
shown=""
for _ in $(seq 1200); do
  if [ -z "$window" ] && DISPLAY=$display xdotool search --name 'Korvane Studio' >/dev/null 2>&1; then
    window=$(since "$start")
  fi
  if [ -z "$shown" ] && [ "$(grep -c '^ok' "$work/studio.out" || true)" -ge 4 ]; then shown=$(since "$start"); fi
  if ! kill -0 "$studio" 2>/dev/null; then break; fi
  sleep 0.05
done
if [ -z "$shown" ] && [ "$(grep -c '^ok' "$work/studio.out" || true)" -ge 4 ]; then shown=$(since "$start"); fi
wait "$studio" || true
studio=""
kill "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true
xvfb=""
echo "korbench first window: ${window:-none} s ($(ratio "${window:-0}" "$open")x korproj's open)"
echo "korbench scene shown in the editor: ${shown:-not shown} s"
if [ -z "$shown" ]; then cat "$work/studio.out" "$work/studio.err" >&2; exit 1; fi
