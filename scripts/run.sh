#!/usr/bin/env bash
# Installs what is missing, builds the programs (release build, no sanitizers) and starts
# the most useful one the build has: for now the grid demo, a window showing a sample
# sheet with cells of every class. (The terminal script runner is build/scripthost/scriptrun.)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQL_BUILD_TESTS=OFF -DQL_BUILD_BENCH=OFF
cmake --build build -j "$(nproc)"
exec build/grid/demo/griddemo "$@"
