#!/usr/bin/env bash
# Remakes docs/screenshot.png, the README's picture of the real program: a
# coloured sample picture opened from the command line, on a private Xvfb, the window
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

# A framed sign of ANSI art: double lines, shades, blocks and half-blocks in colour.
python3 - "$work/sign.ans" <<'PY'
import sys
W = 40
def sgr(*codes):
    return b"\x1b[" + b";".join(b"%d" % c for c in codes) + b"m"
FRAME, TEXT, SHADE, BOX, LOGO = sgr(0, 1, 36, 44), sgr(0, 1, 37, 44), sgr(0, 1, 33, 44), sgr(0, 32, 44), sgr(0, 1, 31, 44)
rows = [FRAME + bytes([201]) + bytes([205]) * (W - 2) + bytes([187])]
def line(parts):
    body = b"".join(colour + text.encode("cp437") for colour, text in parts)
    width = sum(len(text) for _, text in parts)
    left = (W - 2 - width) // 2
    rows.append(FRAME + bytes([186]) + TEXT + b" " * left + body + TEXT + b" " * (W - 2 - width - left)
                + FRAME + bytes([186]))
line([])
line([(SHADE, "\u2591\u2592\u2593\u2588 "), (TEXT, "GLYPHMILL"), (SHADE, " \u2588\u2593\u2592\u2591")])
line([])
line([(TEXT, "character pictures in code page 437")])
line([(BOX, "\u250c\u2500\u2500\u2500\u2500\u252c\u2500\u2500\u2500\u2500\u2510  "), (LOGO, "\u2584\u2584\u2584"), (TEXT, "  \u03b1 \u00df \u03c0")])
line([(BOX, "\u2502 "), (TEXT, "ab"), (BOX, " \u2502 "), (TEXT, "cd"), (BOX, " \u2502  "), (LOGO, "\u2588\u2580\u2588"), (TEXT, "  \u00bd \u00bc \u00b1")])
line([(BOX, "\u2514\u2500\u2500\u2500\u2500\u2534\u2500\u2500\u2500\u2500\u2518  "), (LOGO, "\u2580\u2580\u2580"), (TEXT, "  \u00e9 \u00f1 \u00df")])
line([])
rows.append(FRAME + bytes([200]) + bytes([205]) * (W - 2) + bytes([188]))
# Its SAUCE record: ANSI art 40 columns wide in IBM VGA with 9-pixel letters.
record = (b"SAUCE00" + b"Glyphmill".ljust(35) + b"".ljust(20) + b"".ljust(20) + b"20270101" + bytes(4)
          + bytes([1, 1]) + W.to_bytes(2, "little") + len(rows).to_bytes(2, "little") + bytes(4)
          + bytes([0, 4]) + b"IBM VGA".ljust(22, b"\0"))
# Every row fills the width and wraps of itself, as art for DOS does: no line ends.
open(sys.argv[1], "wb").write(b"".join(rows) + sgr(0) + b"\x1a" + record)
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

"$root/build/glyphmill" "$work/sign.ans" &
app=$!
window=$(xdotool search --sync --onlyvisible --name "^sign.ans - Glyphmill$" | head -n1)
# The whole screen, as a maximised window has it.
xdotool windowmove "$window" 0 0 windowsize "$window" "$width" "$height"
sleep 0.5
# The pointer over the picture, so the status bar tells its cell and its colours.
xdotool mousemove "$((width * 2 / 5))" "$((height * 2 / 5))"
sleep 1
mkdir -p "$(dirname "$out")"
import -window root "$out"
echo "wrote $out"
