#!/usr/bin/env bash
# Runs every benchmark and prints one table of figures against their targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target glyphmill_bench
exec /usr/bin/python3 "$root/scripts/bench_report.py" "$root/build/glyphmill_bench"
