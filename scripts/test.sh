#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, then builds the fuzz targets with clang and gives
# each a short run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/build-env.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQL_SANITIZE=ON -DQL_WERROR=ON \
  -DQL_BUILD_BENCH=OFF "${launcher[@]}"
# Only what the tests need: the test binaries and the modules and packs they load.
cmake --build build-asan -j "$jobs" --target ql_all_tests
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600
# Every fuzz target built with clang, and a short run of each over its seeds.
bash scripts/fuzz-smoke.sh
