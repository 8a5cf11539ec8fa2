#!/usr/bin/env bash
# Installs what is missing, builds the programs (release build, no sanitizers)
# and starts the main program on the sample base.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQL_BUILD_TESTS=OFF
cmake --build build -j "$(nproc)"

sample="$PWD/samples/sample.mb"
# The main program first; until it exists, the most useful program the build has.
args=("$@")
if [ ${#args[@]} -eq 0 ] && [ -f "$sample" ]; then args=("$sample"); fi
for prog in build/editor/Kelmo build/grid/demo/griddemo; do
  if [ -x "$prog" ]; then
    exec "$prog" "${args[@]}"
  fi
done
echo "No program has been built yet; see README.md for what works today." >&2
exit 1
