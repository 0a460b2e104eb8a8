#!/usr/bin/env bash
# korweb as a crowd or an attacker meets it, on korworld's orders world and
# KorServer, over loopback (source addresses 127.0.0.2 and up):
#   bench/korweb_load.sh [BUILD_DIR] [KORWEB]
# BUILD_DIR (default build/release) gives korreg, korworld and KorServer;
# KORWEB (default BUILD_DIR/bin/korweb) is the korweb measured, so that an
# older build's korweb can be measured beside it as the baseline. It prints:
#   1. 2,000 anonymous requests (scenes, images, queries left open, missing
#      scenes) from 16 addresses, then a log-in from a 17th: its status, the
#      statuses of the 2,000, and korweb's resident memory before, right
#      after and 20 s after (the queries left open closed as idle);
#   2. wrk (Debian's package) at 32, 64, 128, 256 and 1,000 connections
#      from one address for 20 s each: requests/s and those that served the
#      file (past the address's 32 connections the rest are refusals; the
#      32 admitted should keep at least half the rate they have alone), the
#      log lines about refused connections (one a minute at most), and the
#      log's lines and bytes after the runs;
#   3. 1,000 idle connections (no request sent) from 10 addresses: the time
#      a request from an 11th takes.
# Not a test: it runs for about two minutes and only reports.
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/release}" && pwd)
korweb=${2:-$build/bin/korweb}
command -v wrk >/dev/null || { echo "korweb_load: wrk is not installed (apt-get install wrk)" >&2; exit 2; }
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
work=$(mktemp -d /tmp/korweb_load.XXXXXX)
export KORVANE_HOME=$work/home
mkdir -p "$KORVANE_HOME"
"$build/bin/korreg" register "$build/bin/libkorserver.so" >/dev/null
"$build/bin/korworld" orders "$work/demo" >/dev/null
# shellcheck disable=SC1091
source "$work/demo/korvane.env"
log=$work/korweb.log
"$korweb" --worlds "$work/demo/worlds" --listen 127.0.0.1:0 2>"$log" &
pid=$!
stop() { kill -TERM "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$work"; }
trap stop EXIT
origin=
for _ in $(seq 1 100); do
  origin=$(sed -n 's|.* on \(http://127\.0\.0\.1:[0-9]*\)/$|\1|p' "$log" | head -n 1)
  [[ -n "$origin" ]] && break
  sleep 0.1
done
[[ -n "$origin" ]] || { echo "korweb_load: korweb did not start:"; cat "$log"; exit 1; }
w=$origin/w/kserver
rss() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status"; }
echo "korweb: $korweb"

# 1. Anonymous requests. "Before" is korweb once it has served each kind of
# request (so that the code and data each path pages in are counted
# before): the four kinds, a query's packets to its end and a log-in.
warm_up() {
  local r headers token id
  for r in "${requests[@]}"; do curl -s -o /dev/null "$w?$r"; done
  headers=$(curl -s -o /dev/null -D - "$w?ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=-1")
  token=$(sed -n 's/^Korvane-SessionId: \([0-9a-f]*\).*/\1/p' <<<"$headers")
  id=$(sed -n 's/^Korvane-RequestId: \([0-9]*\).*/\1/p' <<<"$headers")
  for _ in $(seq 1 200); do
    curl -s -o /dev/null -D - "$w?ReqType=NextPacket&RequestId=$id&SessionId=$token" | grep -q "EOF" && break
  done
  headers=$(curl -s -o /dev/null -D - --data 'UserName=demo&Password=demo' "$w?ReqType=Login&WorldName=demo")
  token=$(sed -n 's/^Korvane-SessionId: \([0-9a-f]*\).*/\1/p' <<<"$headers")
  curl -s -o /dev/null "$w?ReqType=Logoff&SessionId=$token"
}
requests=(
  "ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=-1&Version=4.0"
  "ReqType=Image&WorldName=demo&ImageName=logo.png&SessionId=-1"
  "ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=-1"
  "ReqType=Scene&WorldName=demo&SceneName=Nowhere&SessionId=-1"
)
warm_up
before=$(rss)
# One curl per address, its 125 requests one after the other on a kept-alive
# connection; the 16 addresses at once.
flood() {
  local address
  for address in $(seq 2 17); do
    for i in $(seq 0 124); do
      printf 'url = "%s"\noutput = /dev/null\n' "$w?${requests[$(((i + address) % 4))]}"
    done >"$work/flood.$address"
    curl -s -w '%{http_code}\n' --interface "127.0.0.$address" -K "$work/flood.$address" >"$work/statuses.$address" &
  done
  wait
  cat "$work"/statuses.* | sort | uniq -c | awk '{printf "%s%s x%s", (NR > 1 ? ", " : ""), $2, $1}'
}
started=$(date +%s.%N)
statuses=$(flood)
ended=$(date +%s.%N)
login=$(curl -s -o /dev/null -w '%{http_code}' --interface 127.0.0.40 --data 'UserName=demo&Password=demo' \
  "$w?ReqType=Login&WorldName=demo")
after=$(rss)
sleep 20
settled=$(rss)
echo "anonymous: 2,000 requests from 16 addresses in $(awk "BEGIN {printf \"%.1f\", $ended - $started}") s: $statuses"
echo "anonymous: then a log-in from a new address: $login"
echo "anonymous: korweb RSS $before KiB before, $after KiB after (+$((after - before)) KiB), $settled KiB 20 s later"

# 2. wrk from one address: all answers a second, and those that served the
# file (2xx; past the address's 32 connections the others are refusals).
for connections in 32 64 128 256 1000; do
  out=$(wrk -t4 -c"$connections" -d20s "$origin/w/demo.kor" 2>&1)
  rate=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  served=$(awk '/requests in/ {total = $1; secs = $4 + 0} /Non-2xx/ {bad = $5} END {if (secs > 0) printf "%.0f", (total - bad) / secs}' <<<"$out")
  echo "wrk -c$connections: ${rate:-?} requests/s, ${served:-?} of them served the file"
done
sleep 2
echo "log after the runs: $(wc -l <"$log") lines, $(wc -c <"$log") bytes; about refusals:" \
  "$(grep -c -i -E 'refused|connection limit' "$log") lines"
grep -i -E 'refused|connection limit' "$log" | head -n 5 | sed 's/^/    /'

# 3. Idle connections from 10 addresses, then a newcomer.
port=${origin##*:}
python3 - "$port" <<'PY'
import socket, subprocess, sys, time
port = int(sys.argv[1])
idle = []
for i in range(1000):
    s = socket.socket()
    s.setblocking(False)
    s.bind(("127.0.0.%d" % (2 + i % 10), 0))
    try:
        s.connect(("127.0.0.1", port))
    except BlockingIOError:
        pass
    idle.append(s)
time.sleep(0.5)
took = subprocess.run(["curl", "-s", "-o", "/dev/null", "-m", "15", "--interface", "127.0.0.12", "-w",
                       "%{http_code} in %{time_total} s", "http://127.0.0.1:%d/w/demo.kor" % port],
                      capture_output=True, text=True).stdout
print("idle: 1,000 idle connections from 10 addresses; a request from an 11th: " + took)
for s in idle:
    s.close()
PY
