#!/usr/bin/env bash
# Korvane past one machine, measured: requests a second through HAProxy to
# 1, 2 and 3 korweb servers (scripts/scale_out.sh on this build: the sample
# world in PostgreSQL, each server mirroring it) at 256 and 1,000
# connections, beside HAProxy in front of nginx serving the same world file
# (the ceiling: the balancer's own cost) and korweb without the balancer.
# wrk (Debian's package) asks for GET /w/demo.kor, the sample's world file,
# from one address for 10 s a run; korweb's limits per client address are
# raised for it (--connections 1100 --connections-per-address 1100), as a
# crowd of distinct addresses would not meet them.
#   bench/scale_out_load.sh [BUILD_DIR]      (default build/bench)
# With 12 or more cores wrk runs on cores 0-3, HAProxy on 4-7 and the
# servers (korweb, or nginx with three workers) on 8-10, each pinned with
# taskset, so that every server added brings a core of its own; the load
# average before and after is printed. Not a test: it runs for about two
# minutes and only reports.
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/bench}" && pwd)
for tool in wrk haproxy nginx taskset; do
  command -v "$tool" >/dev/null || { echo "scale_out_load: $tool is not installed (apt-get install wrk haproxy nginx-light)" >&2; exit 2; }
done
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
work=$(mktemp -d /tmp/korvane-scale-out-load.XXXXXX)
chmod 755 "$work"
started=()
stop_all() {
  local pid
  for pid in "${started[@]}"; do
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  started=()
}
trap 'stop_all; rm -rf "$work"' EXIT
pinned=
(($(nproc) >= 12)) && pinned=1
pin() {  # pin CORES PID: every thread of the process
  [[ -n "$pinned" ]] && taskset -acp "$1" "$2" >/dev/null
}
measure() {  # measure LABEL URL CONNECTIONS
  local out rate errors
  if [[ -n "$pinned" ]]; then
    out=$(taskset -c 0-3 wrk -t4 -c"$3" -d10s "$2" 2>&1)
  else
    out=$(wrk -t4 -c"$3" -d10s "$2" 2>&1)
  fi
  rate=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  errors=$(grep -E "Non-2xx|Socket errors" <<<"$out" | tr -s ' ' | tr '\n' ';')
  printf '%-34s -c%-5s %10s requests/s %s\n' "$1" "$3" "${rate:-?}" "$errors"
  [[ -n "$rate" ]] || sed 's/^/    /' <<<"$out" | head -n 5
}
echo "cores: $(nproc), load average before: $(cut -d' ' -f1-3 /proc/loadavg)${pinned:+, pinned with taskset}"

# The balancer in front of each count of servers.
for servers in 1 2 3; do
  log=$work/scale_out.$servers.log
  scripts/scale_out.sh --build "$build" --servers "$servers" --port 0 -- --connections 1100 \
    --connections-per-address 1100 >"$log" 2>&1 &
  started=($!)
  for _ in $(seq 1 600); do
    grep -q "scale_out: ready" "$log" && break
    kill -0 "${started[0]}" 2>/dev/null || break
    sleep 0.2
  done
  grep -q "scale_out: ready" "$log" || { echo "scale_out_load: the group did not start:"; tail -n 5 "$log"; exit 1; }
  balancer=$(sed -n 's|^scale_out: haproxy pid [0-9]* \(http://[^ ]*\)/ .*|\1|p' "$log")
  pin 4-7 "$(sed -n 's|^scale_out: haproxy pid \([0-9]*\) .*|\1|p' "$log")"
  core=8
  while read -r pid; do
    pin "$core" "$pid"
    core=$((core + 1))
  done < <(sed -n 's|^scale_out: korweb k[0-9]* pid \([0-9]*\) .*|\1|p' "$log")
  for connections in 256 1000; do measure "HAProxy to $servers korweb" "$balancer/w/demo.kor" "$connections"; done
  if [[ $servers == 1 ]]; then
    direct=$(sed -n 's|^scale_out: korweb k1 pid [0-9]* \(http://[^ ]*\)/ .*|\1|p' "$log")
    for connections in 256 1000; do measure "korweb alone, no balancer" "$direct/w/demo.kor" "$connections"; done
  fi
  stop_all
done

# The ceiling: the same balancer in front of nginx serving the same file.
mkdir -p "$work/www/w" "$work/nginx"
KORVANE_HOME=$work/home "$build/bin/korworld" orders "$work/sample" >/dev/null
cp "$work/sample/worlds/w/demo.kor" "$work/www/w/demo.kor"
chmod -R a+rX "$work/www"
nginx_port=$((20000 + RANDOM % 20000))
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes 3;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  sendfile on;
  keepalive_requests 100000;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
    location = /kserver.dll { add_header KorvaneServerMajorVersion 4; return 200; }
  }
}
CONF
nginx -c "$work/nginx/nginx.conf" -g 'daemon off;' &
started=($!)
sleep 0.5
pin 8-10 "${started[0]}"
for worker in $(pgrep -P "${started[0]}"); do pin 8-10 "$worker"; done
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/b.key" -out "$work/b.crt" -days 1 -subj /CN=127.0.0.1 >/dev/null 2>&1
cat "$work/b.crt" "$work/b.key" >"$work/b.pem"
port=$((20000 + RANDOM % 20000))
scripts/haproxy_config.sh 127.0.0.1 "$port" "$((port + 1))" "$work/b.pem" "s1=127.0.0.1:$nginx_port" >"$work/haproxy.cfg"
haproxy -db -f "$work/haproxy.cfg" >"$work/haproxy.log" 2>&1 &
started+=($!)
for _ in $(seq 1 100); do
  curl -s -o /dev/null -f "http://127.0.0.1:$port/w/demo.kor" && break
  sleep 0.1
done
curl -s -o /dev/null -f "http://127.0.0.1:$port/w/demo.kor" || { echo "scale_out_load: HAProxy to nginx does not answer:"; tail -n 5 "$work/haproxy.log" "$work/nginx/error.log"; }
pin 4-7 "${started[1]}"
for connections in 256 1000; do measure "HAProxy to nginx (the ceiling)" "http://127.0.0.1:$port/w/demo.kor" "$connections"; done
measure "nginx alone, no balancer" "http://127.0.0.1:$nginx_port/w/demo.kor" 256
stop_all
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
