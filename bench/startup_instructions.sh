#!/bin/sh
# Counts, under callgrind, the instructions the studio spends from its start
# to idle and korproj from its start to the end of its open, on one world:
#
#   bench/startup_instructions.sh build/bench/bin WORLD.kpx
#
# The same two stretches as korbench_startup_bench: the studio runs a script
# of one `wait-idle` line and its profile is cut when that line is reported;
# korproj's is cut before it tears the world down. Each program runs once
# first, so that both are timed as restarts with their settings written.
# Prints both counts and their ratio.
set -eu
if [ $# -ne 2 ]; then
  echo "usage: $0 <bin folder> <world.kpx>" >&2
  exit 2
fi
bin=$1
world=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/tmp"
echo wait-idle >"$work/idle.txt"
studio() {
  env -u DISPLAY KORVANE_HOME="$work/home" TMP="$work/home/tmp" "$@" "$bin/korbench" --headless --size 900x700 \
    --script "$work/idle.txt" "$world"
}
korproj() {
  env -u DISPLAY KORVANE_HOME="$work/home" TMP="$work/home/tmp" "$@" "$bin/korproj" open "$world"
}
studio >/dev/null 2>&1
korproj >/dev/null 2>&1
studio valgrind --tool=callgrind --callgrind-out-file="$work/studio.%p" \
  '--dump-after=*ScriptRunner::Finish*' >/dev/null 2>&1
korproj valgrind --tool=callgrind --callgrind-out-file="$work/korproj.%p" \
  '--dump-before=*KcProjectScript::~KcProjectScript*' >/dev/null 2>&1
# The first part of each profile is the stretch measured.
count() { awk '/^(totals|summary): / { print $2; exit }' "$(ls "$work"/"$1".*.1 | head -n 1)"; }
studio_count=$(count studio)
korproj_count=$(count korproj)
echo "studio to idle: $studio_count instructions"
echo "korproj open: $korproj_count instructions"
awk -v s="$studio_count" -v k="$korproj_count" 'BEGIN { printf "ratio: %.2fx\n", s / k }'
