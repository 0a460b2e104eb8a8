#!/usr/bin/env bash
# The main job: installs what is missing, builds the release configuration of
# everything, and runs the world web server korweb on the sample world at
# http://127.0.0.1:8642/ (scripts/korweb_demo.sh) until Ctrl-C.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-packages.sh
cmake --preset release
cmake --build --preset release
echo "Korvane: every library and tool is built in build/release/bin."
exec ./scripts/korweb_demo.sh build/release 8642
