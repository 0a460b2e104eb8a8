#!/bin/sh
# Counts the instructions of a benchmark's measured regions under callgrind,
# for ratios that hold on a loaded machine:
#
#   bench/count_instructions.sh build/release/bin/hit_test_bench [benchmark arguments]
#
# e.g. --benchmark_filter=HitAfter. Prints, for each benchmark that marks its
# regions (bench/instruction_count.h), the instructions per region and, where
# a benchmark "<name>Walk/<n>" stands beside "<name>/<n>", the ratio of the
# two (the name without "Walk" over the one with it).
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 <benchmark program> [benchmark arguments]" >&2
  exit 2
fi
program=$1
shift
dumps=$(mktemp -d)
trap 'rm -rf "$dumps"' EXIT
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$dumps/out" \
  "$program" "$@" >&2
# Each dump names its benchmark and its number of regions in its trigger
# line; its totals line holds the instructions collected.
for dump in "$dumps"/out.*; do
  [ -f "$dump" ] || continue
  awk '/^desc: Trigger: Client Request: / { sub(/^desc: Trigger: Client Request: /, ""); label = $0 }
       /^(totals|summary): / { total = $2 }
       END { if (label != "") print label, total }' "$dump"
done | awk '
  # Lines: "<name> regions=<n> <instructions>"; a benchmark run several
  # times adds up.
  { split($2, regions, "=")
    if (!($1 in instructions)) order[++names] = $1
    instructions[$1] += $3; count[$1] += regions[2] }
  END {
    printf "%-44s %16s %8s\n", "benchmark", "instructions", "ratio"
    for (i = 1; i <= names; ++i)
      if (count[order[i]] > 0) per[order[i]] = instructions[order[i]] / count[order[i]]
    for (i = 1; i <= names; ++i) {
      name = order[i]
      if (!(name in per)) continue
      ratio = ""
      walk = name
      if (sub(/\//, "Walk/", walk) && (walk in per) && per[walk] > 0)
        ratio = sprintf("%.3fx", per[name] / per[walk])
      printf "%-44s %16.0f %8s\n", name, per[name], ratio
    }
  }'
