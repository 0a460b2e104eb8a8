#!/usr/bin/env bash
# Installs what is missing, builds every library, program and test with
# warnings as errors under AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-packages.sh
cmake --preset ci
cmake --build --preset ci
# One test more than there are processors: the studio's and the servers' test
# shards spend about a third of their time waiting for the programs and servers
# they start, which another shard fills (on two processors the tests took 9 min
# this way instead of 12).
ctest --preset ci -j "$(($(nproc) + 1))"
