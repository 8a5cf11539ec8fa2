#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQL_SANITIZE=ON -DQL_WERROR=ON \
  -DQL_BUILD_BENCH=OFF "${launcher[@]}"
# Only what the tests need: the test binaries and the modules and packs they load.
cmake --build build-asan -j "$jobs" --target ql_all_tests
# intercept_tls_get_addr=0: the sanitizer runtime's bookkeeping of the thread-local blocks of
# libraries loaded later (the plug-in's) guesses their bounds from a layout this C library no
# longer has, and the leak check then crashes at exit now and then. The blocks stay reachable
# through the thread's own static area, so no leak goes unseen.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600
