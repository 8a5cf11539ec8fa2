#!/usr/bin/env bash
# Builds every fuzz target with clang (ASan and UBSan) in build-fuzz and gives each a short run
# over its checked-in seeds: a fixed number of inputs from a fixed random seed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-env.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQL_FUZZ=ON \
  -DQL_SANITIZE=ON -DQL_WERROR=ON -DQL_BUILD_TESTS=OFF -DQL_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build build-fuzz -j "$jobs" --target ql_fuzz_targets
ctest --test-dir build-fuzz --no-tests=error --output-on-failure -j "$jobs" --timeout 120
