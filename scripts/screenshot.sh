#!/usr/bin/env bash
# Remakes docs/screenshot.png, the README's picture of the real program: a
# sample picture opened from the command line, on a private Xvfb, the window
# filling the screen as a maximised one does.
#   scripts/screenshot.sh [WIDTHxHEIGHT [QT_SCALE_FACTOR [OUT.png]]]
# (defaults 1920x1080, 1, docs/screenshot.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
screen=${1:-1920x1080}
scale=${2:-1}
out=${3:-$root/docs/screenshot.png}
width=${screen%x*}
height=${screen#*x}
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target glyphmill >/dev/null

work=$(mktemp -d)
cleanup() {
  [[ -n "${app:-}" ]] && kill "$app" 2>/dev/null || true
  [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A framed sign in code page 437: double lines, shades and blocks.
python3 - "$work/sign.txt" <<'PY'
import sys
W = 40
rows = [bytes([201]) + bytes([205]) * (W - 2) + bytes([187])]
def line(text):
    body = text.encode("cp437").center(W - 2)
    rows.append(bytes([186]) + body + bytes([186]))
line("")
line("\u2591\u2592\u2593\u2588 GLYPHMILL \u2588\u2593\u2592\u2591")
line("")
line("character pictures in code page 437")
line("\u250c\u2500\u2500\u2500\u2500\u252c\u2500\u2500\u2500\u2500\u2510  \u2584\u2584\u2584  \u03b1 \u00df \u03c0")
line("\u2502 ab \u2502 cd \u2502  \u2588\u2580\u2588  \u00bd \u00bc \u00b1")
line("\u2514\u2500\u2500\u2500\u2500\u2534\u2500\u2500\u2500\u2500\u2518  \u2580\u2580\u2580  \u00e9 \u00f1 \u00df")
line("")
rows.append(bytes([200]) + bytes([205]) * (W - 2) + bytes([188]))
open(sys.argv[1], "wb").write(b"\r\n".join(rows) + b"\r\n")
PY

for n in $(seq 150 199); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
  Xvfb ":$n" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.05; done
  [[ -e /tmp/.X11-unix/X$n ]] && break
  kill "$xvfb" 2>/dev/null || true
  xvfb=""
done
[[ -n "${xvfb:-}" ]] || { echo "no X server could start" >&2; exit 1; }
export DISPLAY=":$n" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
# Settings of its own: the IBM VGA 9 x 16 font at twice its size.
mkdir -p "$work/config/Glyphmill"
printf '[view]\nfont=vga9\nzoom=200\n' > "$work/config/Glyphmill/Glyphmill.ini"

"$root/build/glyphmill" "$work/sign.txt" &
app=$!
window=$(xdotool search --sync --onlyvisible --name "^sign.txt - Glyphmill$" | head -n1)
# The whole screen, as a maximised window has it.
xdotool windowmove "$window" 0 0 windowsize "$window" "$width" "$height"
sleep 0.5
# The pointer over the picture, so the status bar tells its cell.
xdotool mousemove "$((width / 4))" "$((height / 4))"
sleep 1
mkdir -p "$(dirname "$out")"
import -window root "$out"
echo "wrote $out"
