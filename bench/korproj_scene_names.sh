#!/bin/sh
# New scenes named by the project against scenes named in the script:
#
#   bench/korproj_scene_names.sh build/release/bin/korproj [N]
#
# Times `korproj script` over N unnamed insert-scene lines (each new scene
# takes the first free "SceneK"), over N named ones, and over 8 N named
# ones, and prints the seconds and the two ratios: unnamed over named (the
# numbering's cost) and 8 N over N (how adding a scene grows with the scenes
# there are; 8 for linear). N is 1,000 without an argument.
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 <korproj program> [N]" >&2
  exit 2
fi
korproj=$1
count=${2:-1000}
scripts=$(mktemp -d)
trap 'rm -rf "$scripts"' EXIT
awk -v n="$count" 'BEGIN { for (i = 0; i < n; ++i) print "insert-scene" }' >"$scripts/unnamed"
awk -v n="$count" 'BEGIN { for (i = 0; i < n; ++i) print "insert-scene S" i }' >"$scripts/named"
awk -v n="$((count * 8))" 'BEGIN { for (i = 0; i < n; ++i) print "insert-scene S" i }' >"$scripts/named8"
seconds() {
  start=$(date +%s.%N)
  "$korproj" script "$1" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
unnamed=$(seconds "$scripts/unnamed")
named=$(seconds "$scripts/named")
named8=$(seconds "$scripts/named8")
echo "unnamed $count: $unnamed s"
echo "named $count: $named s"
echo "named $((count * 8)): $named8 s"
echo "unnamed / named: $(echo "scale=2; $unnamed / $named" | bc)"
echo "named $((count * 8)) / named $count: $(echo "scale=2; $named8 / $named" | bc)"
