#!/usr/bin/env python3
"""The pointer over the canvas on a real X server: the CPU time a program's
process spends on each move of the pointer, Glyphmill beside a plain Qt
window (glyphmill_pointer_peer) and a bare Xlib floor
(glyphmill_pointer_floor), each in turn on a private Xvfb.

Each program shows the same mixed-glyph picture (rows by columns of random
codes) and gets the same moves: a cell apart, row after row across the
canvas frame, hovering and then with button 1 held (Glyphmill paints with the
square brush, the others stamp their 3 by 3 cells). Each move is sent only
when the program has answered a ping sent after the one before, so no move
is merged into the next; and no sooner than the pace (1 ms: a 1000 Hz
mouse) after the one before. The CPU time is that of the program's whole
process, read from its CPU clock before and after (the program's last frame
included: the clock is read a little after the last answer); the X server's
is read the same way and given beside it. Each round starts every program
afresh, one after the other; a program's figure is the median of its rounds,
and Glyphmill / peer the median of the rounds' ratios.

  pointer_bench.py --glyphmill build/glyphmill --peer build/glyphmill_pointer_peer
                   [--floor build/glyphmill_pointer_floor] [--json]
"""

import argparse
import itertools
import json
import os
import random
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
sys.dont_write_bytecode = True  # nothing left in the source tree

try:
    from Xlib import X, protocol
    from Xlib.ext import xtest

    import harness
    import places
except ImportError as missing:
    XLIB_MISSING = "python3-xlib is not installed (%s)" % missing
else:
    XLIB_MISSING = None

CELL_W, CELL_H = 6, 12
# Cells the path keeps from the frame's edges, so the 3 by 3 stamp stays in sight.
MARGIN = 2


class Unavailable(Exception):
    """The benchmark cannot run here (no Xvfb, no program to run)."""


def cpu_ns(pid):
    """The process's CPU time so far, user and system, all its threads."""
    try:
        return time.clock_gettime_ns(((~pid) << 3) | 2)  # the process's own CPU clock
    except OSError:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) * 10**9 // os.sysconf("SC_CLK_TCK")


def rss_mb(pid):
    """The process's resident memory now, in megabytes."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def write_picture(path, rows, cols, seed, coloured=None):
    """Random codes, every glyph but the line ends (and tab and end of
    file, which some readers take as more than a glyph), CR LF after each row.
    Given coloured, the same codes there too as binary text (160 columns,
    its width with no record), each with a random attribute."""
    codes = [c for c in range(1, 256) if c not in (9, 10, 13, 26)]
    rng = random.Random(seed)
    picked = [bytes(rng.choice(codes) for _ in range(cols)) for _ in range(rows)]
    with open(path, "wb") as f:
        for row in picked:
            f.write(row + b"\r\n")
    if coloured:
        with open(coloured, "wb") as f:
            for row in picked:
                f.write(bytes(b for code in row for b in (code, rng.randrange(256))))


def path_cells(frame_w, frame_h, moves):
    """(row, col) from 0 inside the frame, each a cell from the one before:
    along a row, back along the next, down the frame and up again."""
    cols = list(range(MARGIN, frame_w // CELL_W - MARGIN))
    rows = list(range(MARGIN, frame_h // CELL_H - MARGIN))
    out = []
    for i, r in enumerate(itertools.cycle(rows + rows[-2:0:-1])):
        out.extend((r, c) for c in (cols if i % 2 == 0 else reversed(cols)))
        if len(out) > moves:
            return out[:moves + 1]


class Program:
    """One program on the X server, its window found by its process."""

    def __init__(self, server, name, argv, canvas_at, tmp):
        self.server, self.name = server, name
        self.dpy = server.dpy
        self.root = self.dpy.screen().root
        config, data = tempfile.mkdtemp(dir=tmp), tempfile.mkdtemp(dir=tmp)
        env = dict(os.environ, DISPLAY=server.name, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=config,
                   XDG_DATA_HOME=data)
        env.pop("WAYLAND_DISPLAY", None)
        self.log = tempfile.TemporaryFile(dir=tmp)
        self.proc = subprocess.Popen(argv, env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.win = self.wait_window()
        self.canvas_at = canvas_at
        self.atoms = {n: self.dpy.intern_atom(n) for n in ("WM_PROTOCOLS", "_NET_WM_PING")}
        self.root.change_attributes(event_mask=X.StructureNotifyMask)
        self.pings = 0

    def settle(self):
        """Waits out the program's start, then finds its canvas on the screen."""
        self.ping()
        time.sleep(0.5)
        self.ping()
        t = self.win.translate_coords(self.root, 0, 0)
        self.canvas = (-t.x + self.canvas_at[0], -t.y + self.canvas_at[1])

    def check_running(self):
        if self.proc.poll() is not None:
            self.log.seek(0)
            raise RuntimeError("%s ended with status %s:\n%s" % (self.name, self.proc.returncode,
                                                                 self.log.read().decode(errors="replace")))

    def wait_window(self, timeout=20):
        pid_atom = self.dpy.intern_atom("_NET_WM_PID")
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.check_running()
            for w in self.root.query_tree().children:
                try:
                    if w.get_attributes().map_state != X.IsViewable:
                        continue
                    pid = w.get_full_property(pid_atom, X.AnyPropertyType)
                    if pid and pid.value[0] == self.proc.pid:
                        return w
                except Exception:
                    pass
            time.sleep(0.05)
        raise RuntimeError("%s showed no window" % self.name)

    def ping(self, timeout=10):
        """Returns once the program has handled every event sent before."""
        self.pings += 1
        ping = self.atoms["_NET_WM_PING"]
        ev = protocol.event.ClientMessage(window=self.win, client_type=self.atoms["WM_PROTOCOLS"],
                                          data=(32, [ping, self.pings, self.win.id, 0, 0]))
        self.win.send_event(ev, event_mask=X.NoEventMask)
        self.dpy.flush()
        deadline = time.monotonic() + timeout
        while True:
            while self.dpy.pending_events():
                e = self.dpy.next_event()
                if e.type == X.ClientMessage and e.data[1][0] == ping and e.data[1][1] == self.pings:
                    return
            left = deadline - time.monotonic()
            if left <= 0:
                self.check_running()
                raise RuntimeError("%s did not answer a ping within %ss" % (self.name, timeout))
            select.select([self.dpy.fileno()], [], [], min(left, 0.5))

    def move(self, x, y):
        xtest.fake_input(self.dpy, X.MotionNotify, x=x, y=y)

    def button(self, down):
        xtest.fake_input(self.dpy, X.ButtonPress if down else X.ButtonRelease, 1)

    def at(self, cell):
        return self.canvas[0] + cell[1] * CELL_W + CELL_W // 2, self.canvas[1] + cell[0] * CELL_H + CELL_H // 2

    def sweep(self, cells, pace_s, held):
        """CPU nanoseconds of the program and of the X server over the moves
        to cells[1:], and the wall time they took."""
        self.move(*self.at(cells[0]))
        if held:
            self.button(True)
        self.ping()
        time.sleep(0.2)
        self.ping()
        server_pid = self.server.proc.pid
        cpu0, server0, wall0 = cpu_ns(self.proc.pid), cpu_ns(server_pid), time.perf_counter()
        for i, cell in enumerate(cells[1:]):
            due = wall0 + i * pace_s
            now = time.perf_counter()
            if now < due:
                time.sleep(due - now)
            self.move(*self.at(cell))
            self.ping()
        wall = time.perf_counter() - wall0
        # A program that paints once a frame paints the last moves a frame later.
        time.sleep(0.05)
        self.ping()
        cpu, server = cpu_ns(self.proc.pid) - cpu0, cpu_ns(server_pid) - server0
        if held:
            self.button(False)
            self.ping()
        return cpu, server, wall

    def save_shot(self, path):
        """The window as it is now, as a PNG: what the moves did, to look at."""
        g = self.win.get_geometry()
        t = self.win.translate_coords(self.root, 0, 0)
        data = self.root.get_image(-t.x, -t.y, g.width, g.height, X.ZPixmap, 0xFFFFFFFF).data
        rgb = bytearray(g.width * g.height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
        harness.write_png(path, g.width, g.height, bytes(rgb))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.log.close()


def measure(args):
    if not shutil.which("Xvfb"):
        raise Unavailable("Xvfb is not installed")
    if XLIB_MISSING:
        raise Unavailable(XLIB_MISSING)
    for binary in (args.glyphmill, args.peer):
        if not os.access(binary, os.X_OK):
            raise Unavailable("%s is not built" % binary)
    floor = args.floor if args.floor and os.access(args.floor, os.X_OK) else None
    tmp = tempfile.mkdtemp(prefix="glyphmill_pointer_")
    server = harness.XServer(1920, 1080)
    try:
        picture = os.path.join(tmp, "mixed.txt")
        coloured = os.path.join(tmp, "mixed.bin") if args.coloured else None
        write_picture(picture, args.rows, args.cols, args.seed, coloured)
        _, _, frame_w, frame_h = places.CANVAS_VIEW
        body = harness.MENU_BAR_HEIGHT
        # (name, command line, canvas's top-left in the window, setup once the window shows)
        square = places.BRUSH_BUTTON["Square"]

        def choose_square(p):
            t = p.win.translate_coords(p.root, 0, 0)
            p.move(-t.x + square[0], -t.y + body + square[1])
            p.button(True)
            p.button(False)
            p.ping()

        programs = [
            ("glyphmill", [args.glyphmill, coloured or picture], (places.CANVAS[0], body + places.CANVAS[1]), choose_square),
            ("peer", [args.peer, picture, str(frame_w), str(frame_h)], (0, 0), None),
        ]
        if floor:
            programs.append(("floor", [floor, str(frame_w), str(frame_h)], (0, 0), None))
        # Over the picture's cells only, where the frame shows more.
        cells = path_cells(min(frame_w, args.cols * CELL_W), min(frame_h, args.rows * CELL_H), args.moves)
        pace = args.pace_us * 1e-6
        runs = {name: {"hover": [], "paint": []} for name, _, _, _ in programs}
        idle = {name: [] for name, _, _, _ in programs}
        # Round by round, each program in turn, so a change in the machine's
        # load falls on all of them alike.
        for round_no in range(args.rounds):
            for name, argv, canvas_at, setup in programs:
                # A fresh program each round: painting the same cells again would write nothing new.
                p = Program(server, name, argv, canvas_at, tmp)
                try:
                    p.settle()
                    # At idle: started, shown, every event handled.
                    idle[name].append(rss_mb(p.proc.pid))
                    if setup:
                        setup(p)
                    runs[name]["hover"].append(p.sweep(cells, pace, held=False))
                    runs[name]["paint"].append(p.sweep(cells, pace, held=True))
                    if args.shots:
                        p.save_shot(os.path.join(args.shots, "%s-%d.png" % (name, round_no + 1)))
                finally:
                    p.stop()
        results = {}
        for name, modes in runs.items():
            out = {}
            for mode, got in modes.items():
                out[mode + "_us"] = statistics.median(c for c, _, _ in got) / args.moves / 1e3
                out[mode + "_xvfb_us"] = statistics.median(s for _, s, _ in got) / args.moves / 1e3
                out[mode + "_wall_us"] = statistics.median(w for _, _, w in got) / args.moves * 1e6
                out[mode + "_rounds_us"] = [round(c / args.moves / 1e3, 1) for c, _, _ in got]
            out["idle_rss_MB"] = statistics.median(idle[name])
            results[name] = out
        # Glyphmill / peer, the median of the rounds' ratios: each ratio of two
        # runs made one after the other.
        ratios = {}
        for mode in ("hover", "paint"):
            pairs = zip(runs["glyphmill"][mode], runs["peer"][mode])
            ratios[mode] = statistics.median(g[0] / p[0] for g, p in pairs)
        ratios["idle_rss"] = statistics.median(g / p for g, p in zip(idle["glyphmill"], idle["peer"]))
        return results, ratios
    finally:
        server.stop()
        shutil.rmtree(tmp, True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--glyphmill", required=True)
    parser.add_argument("--peer", required=True)
    parser.add_argument("--floor")
    parser.add_argument("--moves", type=int, default=2000)
    parser.add_argument("--rounds", type=int, default=9, help="fresh starts of each program; the median is given")
    parser.add_argument("--pace-us", type=float, default=1000, help="least time between moves (a 1000 Hz mouse)")
    parser.add_argument("--rows", type=int, default=200)
    parser.add_argument("--cols", type=int, default=300)
    parser.add_argument("--seed", type=int, default=437)
    parser.add_argument("--coloured", action="store_true",
                        help="Glyphmill's picture coloured, random attributes (160 columns); the peer's plain")
    parser.add_argument("--json", action="store_true")
    parser.add_argument("--shots", help="a folder to keep each program's window in after painting")
    args = parser.parse_args()
    if args.coloured and args.cols != 160:
        parser.error("a coloured picture is 160 columns wide (--cols 160)")
    try:
        results, ratios = measure(args)
    except Unavailable as why:
        if args.json:
            print(json.dumps({"skipped": str(why)}))
        else:
            print("skipped: %s" % why)
        return 0
    settings = {"moves": args.moves, "rounds": args.rounds, "pace_us": args.pace_us,
                "picture": [args.rows, args.cols], "coloured": args.coloured}
    if args.json:
        print(json.dumps({"settings": settings, "programs": results, "ratios": ratios}))
        return 0
    print("%d moves, %d rounds, a move at most every %g us, %d by %d picture" % (
        args.moves, args.rounds, args.pace_us, args.rows, args.cols))
    for name, r in results.items():
        print("%-9s hovering %7.1f us/move (X server %6.1f, wall %6.1f)  painting %7.1f us/move (X server %6.1f, "
              "wall %6.1f)" % (name, r["hover_us"], r["hover_xvfb_us"], r["hover_wall_us"], r["paint_us"],
                               r["paint_xvfb_us"], r["paint_wall_us"]))
        print("%-9s each round: hovering %s, painting %s" % ("", r["hover_rounds_us"], r["paint_rounds_us"]))
        print("%-9s at idle: %.1f MB resident" % ("", r["idle_rss_MB"]))
    print("Glyphmill / plain Qt window, the median of the rounds: hovering %.2f x, painting %.2f x, "
          "resident at idle %.2f x" % (ratios["hover"], ratios["paint"], ratios["idle_rss"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
