#!/usr/bin/env bash
# Runs the world web server on the sample world from a built tree:
#   scripts/korweb_demo.sh BUILD_DIR PORT [--check]
# It registers KorServer (in KORVANE_HOME, by default BUILD_DIR/demo/home),
# has korworld fill BUILD_DIR/demo with the sample, starts korweb on
# 127.0.0.1:PORT (0: any free port), walks the sample world with korworld
# fetch and prints curl lines to try. Without --check korweb keeps serving
# until SIGINT or SIGTERM; with --check it stops at once, and the exit
# status says whether the walk went through.
set -euo pipefail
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
for _ in $(seq 1 200); do
  origin=$(sed -n 's|.* on \(http://127\.0\.0\.1:[0-9]*\)/$|\1|p' "$log" 2>/dev/null | head -n 1)
  [[ -n "$origin" ]] && break
  kill -0 "$server" 2>/dev/null || { echo "korweb_demo: korweb did not start" >&2; exit 1; }
  sleep 0.1
done
[[ -n "$origin" ]] || { echo "korweb_demo: korweb did not start" >&2; exit 1; }

walked=0
"$build/bin/korworld" fetch "$origin/w/" demo || walked=$?
cat <<LINES

Try (the world "demo" is in $demo/worlds/w):
  curl -s -D - -o /dev/null '$origin/w/demo.kor'
  curl -s -D - '$origin/w/kserver.dll?'
  curl -s -D - -H 'Encode: binary/WIN32' '$origin/w/kserver?ReqType=Scene&WorldName=demo&SceneName=Scene1&SessionId=-1&Version=4.0'
  curl -s -D - '$origin/w/kserver?ReqType=Query&WorldName=demo&QueryName=Orders&SessionId=-1&Encoding=utf8u'
  curl -s -D - --data 'UserName=ann&Password=secret' '$origin/w/kserver?ReqType=Login&WorldName=demo'
LINES
if [[ "$check" == "--check" ]]; then
  exit "$walked"
fi
echo "korweb serves on $origin; stop it with Ctrl-C."
wait "$server"
