#!/usr/bin/env bash
# Runs every benchmark and prints one table of figures against their targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
# The PNG export is measured side by side with ansilove and the lettering
# with figlet: installed for those comparisons only, never part of Glyphmill.
missing=()
command -v ansilove >/dev/null || missing+=(ansilove)
command -v figlet >/dev/null || missing+=(figlet)
if [[ ${#missing[@]} -gt 0 ]]; then
  sudo=""; [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target glyphmill_bench
exec /usr/bin/python3 "$root/scripts/bench_report.py" "$root/build/glyphmill_bench" "$@"
