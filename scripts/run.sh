#!/usr/bin/env bash
# The main job: installs what is missing, builds what the world web server
# needs in the release configuration (korweb, korworld, korreg, KorServer and
# the resource library it loads; nothing else), and runs korweb on the sample
# world at http://127.0.0.1:PORT/ (scripts/korweb_demo.sh) until Ctrl-C.
#   scripts/run.sh [PORT]     (default: $KORVANE_PORT, else 8642)
# A first build on two cores takes about 12 minutes (see README.md); later
# runs build only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-${KORVANE_PORT:-8642}}
./scripts/install-packages.sh
cmake --preset release >/dev/null
started=$(date +%s)
cmake --build --preset release --target korweb korworld korreg korserver sharedres
echo "Korvane: korweb and what it runs are built in build/release/bin ($(($(date +%s) - started)) s)."
exec ./scripts/korweb_demo.sh build/release "$port"
