#!/usr/bin/env bash
# Fuzzes the text form for the given number of minutes (default 1):
#   bash scripts/fuzz.sh 30
# New inputs that reach new code go to build-fuzz/corpus; crashes to build-fuzz/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-1}
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DGLYPHMILL_FUZZ=ON >/dev/null
cmake --build "$root/build-fuzz" -j"$(nproc)" --target fuzz_textform
mkdir -p "$root/build-fuzz/corpus"
cd "$root/build-fuzz"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
exec ./fuzz_textform -max_total_time=$((minutes * 60)) -max_len=4096 -timeout=20 \
  -print_final_stats=1 -artifact_prefix="$root/build-fuzz/" corpus "$root/fuzz/corpus"
