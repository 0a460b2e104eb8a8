#!/usr/bin/env bash
# Times a fresh CI run: clones a commit (the current one by default) into a
# temporary folder and runs the README's test command there on the given
# processors (two, as CI may have) with the compiler cache off, then prints
# how long configuring, building and testing took, the processor time of each
# (which a busy machine disturbs less than the wall time), the machine's load
# while it ran, and the ten slowest tests and build steps.
#
#   scripts/ci-timing.sh [--cpus LIST] [--keep] [COMMIT]
#
# LIST is taskset's processor list (default 0,1; 0-7 for eight). The clone and
# its build are removed at the end unless --keep is given. Uncommitted changes
# are not in the clone.
set -euo pipefail

cpus=0,1
keep=0
commit=HEAD
while (($#)); do
  case $1 in
    --cpus) cpus=$2; shift 2 ;;
    --cpus=*) cpus=${1#*=}; shift ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,13s/^# \{0,1\}//p' "$0"; exit 0 ;;
    -*) echo "ci-timing: unknown option $1" >&2; exit 2 ;;
    *) commit=$1; shift ;;
  esac
done

root=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
commit=$(git -C "$root" rev-parse --verify "$commit^{commit}")
work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-ci-timing.XXXXXX")
finish() {
  if ((keep)); then echo "ci-timing: the clone and its build stay in $work/src"
  else rm -rf "$work"; fi
}
trap finish EXIT
git clone -q --no-checkout "$root" "$work/src"
git -C "$work/src" checkout -q --detach "$commit"
cd "$work/src"

# Seconds of processor time (user + system) of the children that process $1
# has waited for: each step of the test command counts once it has ended.
reaped_cpu() {
  local stat fields
  stat=$(<"/proc/$1/stat")
  read -ra fields <<<"${stat##*) }"
  echo $(( (fields[13] + fields[14]) / $(getconf CLK_TCK) ))
}
# Sets children_cpu to the seconds of processor time of this script's own
# ended children (`times` runs in this shell: a pipe or $(...) would fork it).
own_children_cpu() {
  times >"$work/times"
  children_cpu=$(awk 'function sec(x, m) { m = x; sub(/m.*/, "", m); sub(/^[0-9]+m/, "", x); sub(/s$/, "", x)
    return m * 60 + x } NR == 2 { printf "%d\n", sec($1) + sec($2) }' "$work/times")
}
clock() { local t=${EPOCHREALTIME/./}; echo $(( t / 1000000 )); }
load() { cut -d' ' -f1-3 /proc/loadavg; }
mmss() { printf '%d:%02d' $(( $1 / 60 )) $(( $1 % 60 )); }

export CCACHE_DISABLE=1
log=$work/ci.log
fifo=$work/output
mkfifo "$fifo"
own_children_cpu
cpu_before=$children_cpu
load_start=$(load)
start=$(clock)
echo "ci-timing: $(git log -1 --format='%h %s') on processors $cpus, compiler cache off"
echo "ci-timing: load at the start $load_start; the whole log goes to $log"
taskset -c "$cpus" ./scripts/test.sh >"$fifo" 2>&1 &
pid=$!

configured=0 built=0 cpu_configured=0 cpu_built=0 load_built=""
tests=()
while IFS= read -r line; do
  printf '%s\n' "$line" >>"$log"
  if ((configured == 0)) && [[ $line == "-- Build files have been written to"* ]]; then
    configured=$(clock)
    echo "ci-timing: configured after $(mmss $(( configured - start )))"
  elif ((cpu_configured == 0 && configured > 0)) && [[ $line == "["* ]]; then
    cpu_configured=$(reaped_cpu "$pid")
  elif ((built == 0)) && [[ $line == "Test project "* ]]; then
    built=$(clock) cpu_built=$(reaped_cpu "$pid") load_built=$(load)
    echo "ci-timing: built after $(mmss $(( built - start ))) (load $load_built)"
  elif [[ $line =~ ^\ *[0-9]+/[0-9]+\ Test\ +#[0-9]+:\ ([^ ]+)\ .*\ ([0-9.]+)\ sec$ ]]; then
    tests+=("${BASH_REMATCH[2]} ${BASH_REMATCH[1]} ${line}")
  fi
done <"$fifo"
rc=0
wait "$pid" || rc=$?
end=$(clock)
own_children_cpu
cpu_total=$(( children_cpu - cpu_before ))
load_end=$(load)

((configured > 0)) || configured=$end
((built > 0)) || built=$end
((cpu_built > 0)) || cpu_built=$cpu_total  # the run ended before its tests
passed=$(printf '%s\n' "${tests[@]}" | grep -c ' Passed ' || true)
echo
echo "ci-timing: commit $(git rev-parse --short HEAD), processors $cpus, exit status $rc"
echo "load (1, 5, 15 min): start $load_start; end of build ${load_built:-none}; end $load_end"
printf '%-10s %9s %12s\n' step wall "cpu (u+s)"
printf '%-10s %9s %12s\n' configure "$(mmss $(( configured - start )))" "$(mmss "$cpu_configured")"
printf '%-10s %9s %12s\n' build "$(mmss $(( built - configured )))" "$(mmss $(( cpu_built - cpu_configured )))"
printf '%-10s %9s %12s\n' test "$(mmss $(( end - built )))" "$(mmss $(( cpu_total - cpu_built )))"
printf '%-10s %9s %12s\n' total "$(mmss $(( end - start )))" "$(mmss "$cpu_total")"
steps=build/ci/.ninja_log
if [[ -f $steps ]]; then
  awk 'NR > 1 { n++; s += ($2 - $1) / 1000 } END {
    printf "build steps: %d, %d s of step time in all\n", n, s }' "$steps"
  # Where the step time goes: test programs, benchmarks, fuzz-corpus replays
  # and the rest (libraries, programs, tools, resources).
  awk 'NR > 1 { t = ($2 - $1) / 1000; k = "the rest"
    if ($4 ~ /_tests(\.dir\/|$)/) k = "test programs"
    else if ($4 ~ /^bench\// || $4 ~ /_bench(\.dir\/|$)/) k = "benchmarks"
    else if ($4 ~ /\/fuzz\// || $4 ~ /_replay$/) k = "fuzz replays"
    s[k] += t; n[k]++ }
    END { for (k in s) printf "  %-14s %4d steps %7d s\n", k, n[k], s[k] }' "$steps" | sort -k1,1
fi
echo "tests: ${#tests[@]} run, $passed passed; ctest -N lists $(ctest --preset ci -N 2>/dev/null | sed -n 's/^Total Tests: //p')"
# A test that failed and then passed on a retry shows both lines: name the
# failed runs, since the clone and its log go at the end.
printf '%s\n' "${tests[@]}" | grep -v ' Passed ' | awk '{ print "not passed: " $2 " (" $1 " s)" }' || true
echo "ten slowest tests (s):"
# awk reads its whole input, so sort never meets a closed pipe (with
# pipefail, head's early exit would end the script with SIGPIPE).
printf '%s\n' "${tests[@]}" | sort -rn | awk 'NR <= 10 { printf "  %8.1f  %s\n", $1, $2 }'
if [[ -f $steps ]]; then
  echo "ten slowest build steps (s):"
  awk 'NR > 1 { printf "%.1f %s\n", ($2 - $1) / 1000, $4 }' "$steps" | sort -rn |
    awk 'NR <= 10 { printf "  %8.1f  %s\n", $1, $2 }'
fi
if ((rc != 0)); then
  echo "ci-timing: the test command failed; its last lines:"
  tail -n 40 "$log"
  keep=1
fi
exit "$rc"
