#!/usr/bin/env bash
# Runs the world web server on the sample world from a built tree:
#   scripts/korweb_demo.sh BUILD_DIR PORT [--check]
# It registers KorServer (in KORVANE_HOME, by default BUILD_DIR/demo/home),
# has korworld make the sample in BUILD_DIR/demo (an existing sample is kept;
# `korworld sample --force` makes it anew), starts korweb on 127.0.0.1:PORT
# (0: any free port), walks the sample world with korworld fetch, has
# korscope (when built) save the world's first scene as BUILD_DIR/demo/demo.png
# and prints lines to try, last. Without --check korweb keeps serving until
# SIGINT or SIGTERM; with --check it stops at once, and the exit status says
# whether the walk and the picture went through.
set -euo pipefail
# A step that fails ends the script: it says which one.
trap 'echo "korweb_demo: line $LINENO: \"$BASH_COMMAND\" failed ($?)" >&2' ERR
build=$(cd "$1" && pwd)
port=$2
check=${3:-}
demo=$build/demo
export KORVANE_HOME=${KORVANE_HOME:-$demo/home}
mkdir -p "$KORVANE_HOME"

module=$build/bin/libkorserver.so
"$build/bin/korreg" register "$module"
"$build/bin/korworld" sample "$demo"
# shellcheck disable=SC1091
source "$demo/korvane.env"
"$build/bin/korworld" allow-statements "$demo/worlds/w/demo/demo.kwa" "INSERT INTO T VALUES (1)"

log=$demo/korweb.log
# A log left by an earlier run would give the old port before tee empties it.
rm -f "$log"
"$build/bin/korweb" --worlds "$demo/worlds" --listen "127.0.0.1:$port" 2> >(tee "$log" >&2) &
server=$!
stop() { kill -TERM "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
trap stop EXIT
trap 'exit 130' INT TERM

origin=
not_started() {
  echo "korweb_demo: korweb did not start${1:+: $1}" >&2
  # A port in use is most often an earlier korweb still serving.
  if grep -q "cannot listen" "$log" 2>/dev/null; then
    echo "korweb_demo: is port $port taken (by a korweb still running)? Stop it, or give another port: scripts/run.sh PORT" >&2
  fi
  exit 1
}
for _ in $(seq 1 200); do
  # The log appears once tee has made it: until then there is nothing to read.
  origin=$(sed -n 's|.* on \(http://127\.0\.0\.1:[0-9]*\)/$|\1|p' "$log" 2>/dev/null | head -n 1 || true)
  [[ -n "$origin" ]] && break
  kill -0 "$server" 2>/dev/null || not_started "$(tail -n 1 "$log" 2>/dev/null)"
  sleep 0.1
done
[[ -n "$origin" ]] || not_started

walked=0
"$build/bin/korworld" fetch "$origin/w/" demo >"$demo/fetch.log" 2>&1 || walked=$?
# The viewer's road: korscope opens the world from its page's address and
# saves its first scene (when korscope is built in this tree).
shown=0
if [[ -x "$build/bin/korscope" ]]; then
  "$build/bin/korscope" "$origin/w/demo.htm" --png "$demo/demo.png" --size 800x600 >"$demo/korscope.log" 2>&1 || shown=$?
fi
if [[ "$check" == "--check" ]]; then
  cat "$demo/fetch.log"
  [[ $shown -eq 0 ]] || { echo "korweb_demo: korscope failed ($shown):" >&2; cat "$demo/korscope.log" >&2; }
  [[ $walked -ne 0 ]] && exit "$walked"
  exit "$shown"
fi
[[ $walked -eq 0 ]] || { echo "korweb_demo: the walk of the sample world failed:" >&2; cat "$demo/fetch.log" >&2; }
[[ $shown -eq 0 ]] || { echo "korweb_demo: korscope failed:" >&2; cat "$demo/korscope.log" >&2; }
w=$origin/w
cat <<LINES

korweb serves the sample world "demo" (in $demo/worlds/w) on $origin/; stop it with Ctrl-C.
Its database is SQLite, which knows no users: a log-in with any user name and password passes.

Try:
  $build/bin/korscope $w/demo.kor      (the world in a window; headless it was saved as $demo/demo.png)
  open $origin/ in a browser: the worlds, their queries and example requests
  $build/bin/korworld fetch $w/ demo          (a scene, a query's packets to the end, log-off)
  curl -s -o /dev/null -D - '$w/demo.kor'
  curl -s -D - -o scene.scn '$w/kserver?ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=-1&Version=4.0'
  curl -s -D - --data 'UserName=demo&Password=demo' '$w/kserver?ReqType=Login&WorldName=demo'
  curl -s -D - '$w/kserver?ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=SESSION_ID'
  curl -s -D - -o packet.kpkt '$w/kserver?ReqType=NextPacket&RequestId=REQUEST_ID&SessionId=SESSION_ID'
  curl -s -D - '$w/kserver?ReqType=Logoff&SessionId=SESSION_ID'
(SESSION_ID and REQUEST_ID are the Korvane-SessionId and Korvane-RequestId headers of the answers before:
the log-in's session lasts until its log-off; an anonymous request's session ends with its answer.)

korweb by hand, on this sample (another port while this one serves):
  export KORVANE_HOME=$KORVANE_HOME; source $demo/korvane.env
  $build/bin/korweb --worlds $demo/worlds --listen 127.0.0.1:PORT
LINES
wait "$server"
