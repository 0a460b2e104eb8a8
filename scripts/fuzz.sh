#!/usr/bin/env bash
# Builds every libFuzzer program with Debian's clang in build/fuzz (the dev
# build's sanitizers, compiled in unity batches) and, given a number of
# seconds, runs each fuzzer that long on a scratch copy of its corpus:
#   scripts/fuzz.sh [SECONDS [NAME_fuzzer...]]
# Without SECONDS it only builds. Each run's log and any crash-* input land in
# build/fuzz/runs/NAME/; the last line of each run (executions, speed, peak
# memory) is printed, and the exit status says whether every run was clean.
# FUZZ_JOBS runs that many fuzzers at once (default 1).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-0}
shift || true
./scripts/install-packages.sh
command -v clang++ >/dev/null || { echo "fuzz: clang is missing (apt-get install clang)" >&2; exit 1; }
cmake --preset dev -B build/fuzz -DKORVANE_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null
mapfile -t fuzzers < <(cut -d' ' -f1 build/fuzz/fuzzers.txt)
((${#fuzzers[@]} > 0)) || { echo "fuzz: no fuzzer was configured (is libFuzzer missing?)" >&2; exit 1; }
cmake --build build/fuzz --target "${fuzzers[@]}"
((seconds > 0)) || { echo "fuzz: built ${#fuzzers[@]} fuzzers in build/fuzz/bin"; exit 0; }
(($# > 0)) && fuzzers=("$@")

run_one() {
  local name=$1 corpus
  corpus=$(awk -v n="$name" '$1 == n { print $2 }' build/fuzz/fuzzers.txt)
  local runs=build/fuzz/runs/$name
  rm -rf "$runs" && mkdir -p "$runs/corpus" "$runs/home/tmp"
  cp -r "$corpus"/. "$runs/corpus/"
  local status=0
  (cd "$runs" && KORVANE_HOME=$PWD/home TMP=$PWD/home/tmp \
     "../../bin/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 corpus \
     >log.txt 2>&1) || status=$?
  local last
  last=$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$runs/log.txt" | tail -n 1 || true)
  if ((status == 0)); then echo "fuzz: $name clean: $last"; else echo "fuzz: $name FAILED ($status): see $runs/log.txt"; fi
  return "$status"
}

failed=0
jobs=${FUZZ_JOBS:-1}
pids=()
for name in "${fuzzers[@]}"; do
  run_one "$name" &
  pids+=($!)
  if ((${#pids[@]} >= jobs)); then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit "$failed"
