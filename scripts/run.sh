#!/usr/bin/env bash
# The main job: installs what is missing, builds what the world web server,
# the viewer and the making of the sample world need in the release
# configuration (korweb, korworld, korreg, KorServer, the resource libraries
# they load, korscope and the viewer control it hosts, and korproj, the
# studio's headless tool that writes the sample's studio project and
# publishes it; nothing else), and runs korweb on the sample world at
# http://127.0.0.1:PORT/ (scripts/korweb_demo.sh: korscope saves a picture
# of each scene in build/release/demo/pictures/ and can show the world on a
# screen) until Ctrl-C.
#   scripts/run.sh [PORT]     (default: $KORVANE_PORT, else 8642)
# A first build on two cores takes about 12 minutes (see README.md); later
# runs build only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-${KORVANE_PORT:-8642}}
./scripts/install-packages.sh
cmake --preset release >/dev/null
started=$(date +%s)
cmake --build --preset release -j "$(nproc)" --target korweb korworld korreg korserver sharedres korscope korscoperes korviewer4 \
  korproj
echo "Korvane: korweb, korscope, korproj and what they run are built in build/release/bin ($(($(date +%s) - started)) s)."
exec ./scripts/korweb_demo.sh build/release "$port"
