#!/usr/bin/env bash
# Builds Glyphmill for release in its own folder and makes its Debian
# package there: build-package/glyphmill_VERSION_ARCH.deb, which
# `sudo apt-get install ./glyphmill_*.deb` installs with what it needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
out=${GLYPHMILL_PACKAGE_DIR:-$root/build-package}
jobs=${GLYPHMILL_JOBS:-$(nproc)}
# The programs alone, their warnings shown but not fatal: the test builds
# hold the code to them, and a package is not refused for a newer compiler's.
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DGLYPHMILL_TESTS=OFF -DGLYPHMILL_WERROR=OFF >/dev/null
cmake --build "$out" -j"$jobs"
(cd "$out" && cpack -G DEB)
ls "$out"/glyphmill_*.deb
