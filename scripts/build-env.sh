# Sourced by the test commands (bash): the build's parallelism and compiler cache, and how the
# sanitizers report (with the leaks that are not ours).
jobs=$(nproc)
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# intercept_tls_get_addr=0: the sanitizer runtime's bookkeeping of the thread-local blocks of
# libraries loaded later (the plug-in's) guesses their bounds from a layout this C library no
# longer has, and the leak check then crashes at exit now and then. The blocks stay reachable
# through the thread's own static area, so no leak goes unseen.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/lsan.supp:print_suppressions=0}
