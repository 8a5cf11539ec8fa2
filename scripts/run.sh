#!/usr/bin/env bash
# Installs what is missing, builds the programs (release build, no sanitizers) and starts
# the database editor Kelmo on the sample base that the build writes (build/samples/sample.mb).
# Arguments go to the editor, e.g. --grab FILE.png. (The grid demo is build/grid/demo/griddemo,
# the terminal script runner build/scripthost/scriptrun.)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQL_BUILD_TESTS=OFF -DQL_BUILD_BENCH=OFF
cmake --build build -j "$(nproc)"
exec build/bin/Kelmo build/samples/sample.mb "$@"
