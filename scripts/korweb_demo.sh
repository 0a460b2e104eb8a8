#!/usr/bin/env bash
# Runs the world web server on the sample world from a built tree:
#   scripts/korweb_demo.sh BUILD_DIR PORT [--check]
# It registers KorServer (in KORVANE_HOME, by default BUILD_DIR/demo/home),
# makes the sample world in BUILD_DIR/demo the studio's way (korproj sample
# writes the shop's database and the studio project, kept when there;
# korproj publish compiles and publishes it into the worlds folder; see
# scripts/sample_world.sh), starts korweb on 127.0.0.1:PORT (0: any free
# port), walks the world with korworld fetch, has korscope (when built)
# save a picture of each scene in BUILD_DIR/demo/pictures/ and prints
# their names and lines to try, last. Without --check korweb keeps serving
# until SIGINT or SIGTERM; with --check it stops at once, and the exit
# status says whether the walk and the pictures went through.
set -euo pipefail
# A step that fails ends the script: it says which one.
trap 'echo "korweb_demo: line $LINENO: \"$BASH_COMMAND\" failed ($?)" >&2' ERR
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
port=$2
check=${3:-}
demo=$build/demo
export KORVANE_HOME=${KORVANE_HOME:-$demo/home}
mkdir -p "$KORVANE_HOME"

module=$build/bin/libkorserver.so
"$build/bin/korreg" register "$module"
# shellcheck source=scripts/sample_world.sh
source "$here/sample_world.sh"
made=$(date +%s)
make_sample_world "$build/bin" "$demo" || {
  echo "korweb_demo: the sample world was not made:" >&2
  cat "$demo/sample.log" >&2
  exit 1
}
echo "korweb_demo: the sample world made and published by korproj ($(($(date +%s) - made)) s; $demo/sample.log)"
# shellcheck disable=SC1091
source "$demo/korvane.env"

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
"$build/bin/korworld" fetch "$origin/w/" demo --scene Overview --query RegionRevenue >"$demo/fetch.log" 2>&1 || walked=$?
# The viewer's road: korscope opens the world from its page's address and
# saves each scene, all at once (when korscope is built in this tree): the
# Overview as the world opens, Region (for East, its parameter's default),
# the map of Cities, and Cities closer in at East, where each city shows
# its latest orders.
pictures=$demo/pictures
shots=("overview:" "region:Region" "cities:Cities" "cities-east:Cities/East")
shown=0
if [[ -x "$build/bin/korscope" ]]; then
  rm -rf "$pictures"
  mkdir -p "$pictures"
  shooters=()
  for shot in "${shots[@]}"; do
    name=${shot%%:*}
    view=${shot#*:}
    "$build/bin/korscope" "$origin/w/demo.htm" --png "$pictures/$name.png" --size 1280x900 ${view:+--viewpoint "$view"} \
      >"$pictures/$name.log" 2>&1 &
    shooters+=($!)
  done
  for i in "${!shooters[@]}"; do
    wait "${shooters[$i]}" || {
      shown=$?
      echo "korweb_demo: korscope failed on ${shots[$i]} ($shown):" >&2
      cat "$pictures/${shots[$i]%%:*}.log" >&2
    }
  done
fi
if [[ "$check" == "--check" ]]; then
  cat "$demo/fetch.log"
  [[ $walked -ne 0 ]] && exit "$walked"
  exit "$shown"
fi
[[ $walked -eq 0 ]] || { echo "korweb_demo: the walk of the sample world failed:" >&2; cat "$demo/fetch.log" >&2; }
w=$origin/w
cat <<LINES

korweb serves the sample world "demo" (in $demo/worlds/w) on $origin/; stop it with Ctrl-C.
It is the studio project $demo/project/demo.kpx, compiled and published by korproj; its data is a
small shop's SQLite database ($demo/data/shop.sqlite), open to anyone without a log-in.

korscope's pictures of its scenes:
  $pictures/overview.png      the Overview: revenue by region, by month and by category, the best customers
  $pictures/region.png        Region, for East: the region's months and its best products
  $pictures/cities.png        Cities, the map of the shop's cities
  $pictures/cities-east.png   Cities closer in, at East: each city with its latest orders

Try:
  $build/bin/korscope $w/demo.kor      (in a window: click a region's bar; zoom into the map)
  open $origin/ in a browser: the worlds, their queries and example requests
  $build/bin/korworld fetch $w/ demo --scene Overview --query TopCustomers
  curl -s -o /dev/null -D - '$w/demo.kor'
  curl -s -D - -o scene.scn '$w/kserver?ReqType=Scene&WorldName=demo&SceneName=Overview&SessionId=-1&Version=4.0'
  curl -s -D - '$w/kserver?ReqType=Query&WorldName=demo&QueryName=RegionRevenue&SessionId=-1'
  curl -s -D - -o packet.kpkt '$w/kserver?ReqType=NextPacket&RequestId=REQUEST_ID&SessionId=SESSION_ID'
(SESSION_ID and REQUEST_ID are the Korvane-SessionId and Korvane-RequestId headers of the query's answer:
an anonymous query's session lasts until its last packet.)

The studio on this world (on the X display; build it first: cmake --build --preset release --target korbench):
  export KORVANE_HOME=$KORVANE_HOME; source $demo/korvane.env
  $build/bin/korbench $demo/project/demo.kpx

korweb by hand, on this sample (another port while this one serves):
  export KORVANE_HOME=$KORVANE_HOME; source $demo/korvane.env
  $build/bin/korweb --worlds $demo/worlds --listen 127.0.0.1:PORT
LINES
wait "$server"
