#!/usr/bin/env bash
# Builds and runs the benchmark program (release build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target glyphmill_bench
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} exec "$root/build/glyphmill_bench" "$@"
