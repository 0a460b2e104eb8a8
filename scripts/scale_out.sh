#!/usr/bin/env bash
# Korvane past one machine, on one machine: a PostgreSQL cluster in a
# temporary folder holding the sample world's data and, in its repository,
# the sample world; N korweb servers (default 3) on loopback ports, each
# mirroring the repository's worlds; HAProxy in front of them on one port
# (and https on the next), its configuration written from
# scripts/haproxy.cfg.in, its health checks on korweb's version probe. It
# prints the lines to try and runs until Ctrl-C, which stops every process
# it started, by process id, and removes the folder.
#   scripts/scale_out.sh [--servers N] [--port PORT] [--build BUILD_DIR] [--check] [--watch PID]
#                        [-- KORWEB_OPTION...]
# Without --build it installs what is missing and builds the release tree
# first, as scripts/run.sh does. PORT (default $KORVANE_PORT, else 8650) is
# the balancer's http port, PORT+1 its https port; 0 picks free ones. With
# --check it stops once korscope has drawn the sample world through the
# balancer and korworld has walked it; the exit status says whether both
# went through. With --watch it also stops once the process PID has ended
# (a test that started it). Options after "--" go to every korweb (limits
# raised for a test whose clients all share one address, say).
# docs/scale_out.md explains the arrangement for real hosts.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
servers=3
port=${KORVANE_PORT:-8650}
build=
check=
watch=
korweb_options=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --servers) servers=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --check) check=1; shift ;;
    --watch) watch=$2; shift 2 ;;
    --) shift; korweb_options=("$@"); break ;;
    *) echo "usage: scripts/scale_out.sh [--servers N] [--port PORT] [--build BUILD_DIR] [--check] [--watch PID] [-- KORWEB_OPTION...]" >&2; exit 2 ;;
  esac
done
[[ "$servers" =~ ^[1-9][0-9]?$ ]] || { echo "scale_out: --servers takes 1 to 99" >&2; exit 2; }
if [[ -z "$build" ]]; then
  ./scripts/install-packages.sh
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target korweb korworld korreg korserver sharedres korscope korscoperes korviewer4
  build=build/release
fi
build=$(cd "$build" && pwd)
bin=$build/bin
for program in korweb korworld korreg libkorserver.so; do
  [[ -e "$bin/$program" ]] || { echo "scale_out: $bin/$program is not built" >&2; exit 1; }
done
command -v haproxy >/dev/null || { echo "scale_out: haproxy is not installed (scripts/install-packages.sh)" >&2; exit 1; }
pg_bin=/usr/lib/postgresql/15/bin
[[ -x "$pg_bin/initdb" ]] || { echo "scale_out: PostgreSQL 15 is not installed (scripts/install-packages.sh)" >&2; exit 1; }

work=$(mktemp -d /tmp/korvane-scale-out.XXXXXX)
chmod 755 "$work"
pids=()
names=()
stopped=
stop() {
  [[ -n "$stopped" ]] && return
  stopped=1
  # The balancer first, then the servers, then the database (its fast
  # shutdown), each by its process id.
  local i
  # (A Ctrl-C reached them all already; each is waited for all the same.)
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    if [[ "${names[$i]}" == postgres ]]; then kill -INT "${pids[$i]}" 2>/dev/null || true; else kill -TERM "${pids[$i]}" 2>/dev/null || true; fi
    wait "${pids[$i]}" 2>/dev/null || true
    echo "scale_out: stopped ${names[$i]} (pid ${pids[$i]})"
  done
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT TERM
fail() {
  echo "scale_out: $*" >&2
  exit 1
}

# A loopback port nothing listens on.
free_port() {
  local candidate
  for _ in $(seq 1 200); do
    candidate=$((20000 + RANDOM % 20000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
      echo "$candidate"
      return
    fi
  done
  fail "no free port"
}
picked_ports=0
if [[ "$port" == 0 ]]; then
  picked_ports=1
  port=$(free_port)
  tls_port=$(free_port)
else
  tls_port=$((port + 1))
fi

# PostgreSQL refuses to run as root: then it runs as nobody (setpriv
# execs the program, so the process id is the server's own).
as_server=()
server_user=$(id -un)
if [[ $(id -u) == 0 ]]; then
  as_server=(setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups env HOME=/tmp LC_ALL=C)
  server_user=nobody
fi
pg=$work/pg
mkdir -p "$pg"
[[ $(id -u) == 0 ]] && chown nobody "$pg"
pg_port=$(free_port)
"${as_server[@]}" "$pg_bin/initdb" -D "$pg/data" -U "$server_user" -A peer -E UTF8 --no-locale --no-sync >"$work/initdb.log" 2>&1 ||
  fail "initdb failed: $(tail -n 3 "$work/initdb.log")"
# Only the socket in the folder: nothing listens on TCP.
"${as_server[@]}" "$pg_bin/postgres" -D "$pg/data" -p "$pg_port" -k "$pg" -c listen_addresses= -c fsync=off \
  -c max_connections=$((40 * servers + 20)) \
  >"$work/postgres.log" 2>&1 &
pids+=($!)
names+=(postgres)
for _ in $(seq 1 300); do
  [[ -S "$pg/.s.PGSQL.$pg_port" ]] && "${as_server[@]}" "$pg_bin/pg_isready" -q -h "$pg" -p "$pg_port" -d postgres && break
  kill -0 "${pids[0]}" 2>/dev/null || fail "PostgreSQL did not start: $(tail -n 3 "$work/postgres.log")"
  sleep 0.1
done
client_user=$(id -un)
psql_as_server() { "${as_server[@]}" psql -X -q -v ON_ERROR_STOP=1 -h "$pg" -p "$pg_port" -U "$server_user" "$@"; }
if [[ "$client_user" != "$server_user" ]]; then
  psql_as_server -d postgres -c "create role \"$client_user\" login" >/dev/null
fi
psql_as_server -d postgres -c "create database korvane owner \"$client_user\"" >/dev/null
psql=(psql -X -q -v ON_ERROR_STOP=1 -h "$pg" -p "$pg_port" -d korvane)

# The group's data source, for every server: the database through its socket.
driver=$(ls /usr/lib/*/odbc/psqlodbcw.so /usr/lib/odbc/psqlodbcw.so 2>/dev/null | head -n 1 || true)
[[ -n "$driver" ]] || fail "psqlODBC is not installed (odbc-postgresql)"
mkdir -p "$work/odbc"
printf '[PostgreSQL Unicode]\nDriver=%s\n' "$driver" >"$work/odbc/odbcinst.ini"
printf '[KorvaneDemo]\nDriver=PostgreSQL Unicode\nDescription=Korvane group database\nServername=%s\nPort=%s\nDatabase=korvane\n' \
  "$pg" "$pg_port" >"$work/odbc/odbc.ini"
export ODBCSYSINI=$work/odbc ODBCINI=$work/odbc/odbc.ini

# The sample world as korworld makes it (its SQLite data copied into the
# group's database, table by table), published into the repository. Its
# data source keeps its name, KorvaneDemo, which is the group's here. Each
# query a viewer reads holds a database connection of its server: the world
# gets 32 a server (the sample has 4), the database room for them all.
publish_sample_world() {
  local sample=$work/sample table columns
  KORVANE_HOME=$work/sample-home "$bin/korworld" orders "$sample" >/dev/null
  for table in $(sqlite3 "$sample/data/demo.sqlite" "select name from sqlite_master where type = 'table' and name not like 'sqlite_%'"); do
    columns=$(sqlite3 "$sample/data/demo.sqlite" "select group_concat(name || ' ' || case when upper(type) like '%INT%' then 'bigint' when upper(type) like '%REAL%' or upper(type) like '%FLOA%' or upper(type) like '%DOUB%' then 'double precision' else 'text' end, ', ') from pragma_table_info('$table')")
    "${psql[@]}" -c "create table $table ($columns)"
    sqlite3 -csv "$sample/data/demo.sqlite" "select * from $table" | "${psql[@]}" -c "\\copy $table from stdin with (format csv)"
  done
  "$bin/korworld" publish "$sample/worlds/w/demo.kor" KorvaneDemo --connections 32
}
publish_sample_world >"$work/publish.log" 2>&1 || fail "the sample world was not published: $(tail -n 3 "$work/publish.log")"

# What the servers share: the key of anonymous tokens and the publishers.
group=$work/group
mkdir -p "$group"
head -c 32 /dev/urandom >"$group/anonymous-token-key"
chmod 600 "$group/anonymous-token-key"
publisher_password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
"$bin/korweb" --add-publisher "$group/publishers" publisher <<<"$publisher_password" 2>/dev/null

# The servers, each with a folder of its own as if on a machine of its own.
origins=()
for i in $(seq 1 "$servers"); do
  home=$work/k$i
  mkdir -p "$home/home" "$home/tmp" "$home/worlds"
  KORVANE_HOME=$home/home "$bin/korreg" register "$bin/libkorserver.so" >/dev/null
  KORVANE_HOME=$home/home TMP=$home/tmp "$bin/korweb" --worlds "$home/worlds" --listen 127.0.0.1:0 --server-id "k$i" \
    --trusted-proxy 127.0.0.1 --key-file "$group/anonymous-token-key" --publishers "$group/publishers" \
    --repository KorvaneDemo --log-requests "${korweb_options[@]}" 2>"$home/korweb.log" &
  pids+=($!)
  names+=("korweb k$i")
done
for i in $(seq 1 "$servers"); do
  origin=
  for _ in $(seq 1 300); do
    origin=$(sed -n 's|.* on \(http://127\.0\.0\.1:[0-9]*\)/$|\1|p' "$work/k$i/korweb.log" | head -n 1)
    [[ -n "$origin" ]] && break
    kill -0 "${pids[$i]}" 2>/dev/null || fail "korweb k$i did not start: $(tail -n 3 "$work/k$i/korweb.log")"
    sleep 0.1
  done
  [[ -n "$origin" ]] || fail "korweb k$i did not start"
  origins+=("$origin")
done

# The balancer: its certificate, its configuration from the template.
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/balancer.key" -out "$work/balancer.crt" -days 2 \
  -subj /CN=127.0.0.1 >/dev/null 2>&1
cat "$work/balancer.crt" "$work/balancer.key" >"$work/balancer.pem"
servers_of_balancer=()
for i in $(seq 1 "$servers"); do servers_of_balancer+=("k$i=${origins[$((i - 1))]#http://}"); done
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
start_balancer() {
  "$source_dir/scripts/haproxy_config.sh" 127.0.0.1 "$port" "$tls_port" "$work/balancer.pem" "${servers_of_balancer[@]}" \
    >"$work/haproxy.cfg"
  haproxy -c -q -f "$work/haproxy.cfg" || fail "the balancer's configuration is refused"
  haproxy -db -f "$work/haproxy.cfg" >"$work/haproxy.log" 2>&1 &
  pids+=($!)
  names+=(haproxy)
  balancer=http://127.0.0.1:$port
}
start_balancer
restarts=0
# Ready once every server answers through the balancer (which spreads the
# requests in turn over the servers its health checks found up; it writes
# header names in lower case).
answered=0
for _ in $(seq 1 150); do
  answered=$(for _ in $(seq 1 "$servers"); do
    curl -s -m 2 -o /dev/null -D - -H "Connection: close" "$balancer/kserver.dll" || true
  done | tr -d '\r' | sed -n 's/^[Kk]orvane-[Ss]erver: //p' | sort -u | wc -l)
  [[ "$answered" == "$servers" ]] && break
  if ! kill -0 "${pids[-1]}" 2>/dev/null; then
    # A port picked free may be taken by another program before HAProxy
    # binds it: picked ports are picked again, a few times.
    if [[ $picked_ports == 1 && $restarts -lt 5 ]] && grep -q "Address already in use" "$work/haproxy.log"; then
      unset 'pids[-1]' 'names[-1]'
      restarts=$((restarts + 1))
      port=$(free_port)
      tls_port=$(free_port)
      start_balancer
      continue
    fi
    fail "haproxy did not start: $(tail -n 3 "$work/haproxy.log")"
  fi
  sleep 0.2
done
[[ "$answered" == "$servers" ]] || fail "only $answered of the $servers servers answer through the balancer"

echo "scale_out: postgres pid ${pids[0]} socket $pg port $pg_port database korvane"
for i in $(seq 1 "$servers"); do
  echo "scale_out: korweb k$i pid ${pids[$i]} ${origins[$((i - 1))]}/ log $work/k$i/korweb.log"
done
echo "scale_out: haproxy pid ${pids[-1]} $balancer/ https://127.0.0.1:$tls_port/"
echo "scale_out: publisher publisher password $publisher_password"
echo "scale_out: ready"

if [[ -n "$check" ]]; then
  shown=0
  walked=0
  if [[ -x "$bin/korscope" ]]; then
    "$bin/korscope" "$balancer/w/demo.kor" --png "$work/demo.png" --size 800x600 >"$work/korscope.log" 2>&1 || shown=$?
    [[ $shown -eq 0 ]] || { echo "scale_out: korscope failed ($shown):" >&2; cat "$work/korscope.log" >&2; }
  fi
  "$bin/korworld" fetch "$balancer/w/" demo >"$work/fetch.log" 2>&1 || walked=$?
  cat "$work/fetch.log"
  [[ $walked -eq 0 ]] || exit "$walked"
  exit "$shown"
fi

cat <<LINES

Korvane runs on $servers korweb servers behind HAProxy at $balancer/ (https://127.0.0.1:$tls_port/, a
certificate of its own); the sample world "demo" lives in PostgreSQL ($pg, port $pg_port), its data and,
in the repository, the world itself. Ctrl-C stops everything.

Try:
  $bin/korscope $balancer/w/demo.kor --png demo.png      (the sample world through the balancer)
  $bin/korscope $balancer/w/demo.kor                     (in a window, with a screen)
  $bin/korworld fetch $balancer/w/ demo                  (a scene, a query's packets, log-off)
  curl -s -D - -o /dev/null $balancer/kserver.dll        (which server answered: Korvane-Server)
  curl -s -D - -o /dev/null -b KorvaneServer=k2 $balancer/w/demo.kor   (the server k2)
  kill -9 ${pids[1]}                                      (korweb k1 dies; the viewers go on on the others)
  psql -h $pg -p $pg_port -d korvane -c 'select count(*) from orders'
Publishing, to the group (any server stores it in the repository, every server serves it):
  the studio's publishing to a web server: https://127.0.0.1:$tls_port/w/, user publisher, password $publisher_password
  ODBCSYSINI=$ODBCSYSINI ODBCINI=$ODBCINI $bin/korworld publish WORLD.kor KorvaneDemo
The logs: $work/k*/korweb.log, $work/haproxy.log, $work/postgres.log
LINES
if [[ -n "$watch" ]]; then
  while kill -0 "$watch" 2>/dev/null && kill -0 "${pids[-1]}" 2>/dev/null; do sleep 0.5; done
else
  wait "${pids[-1]}"
fi
