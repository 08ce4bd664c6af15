"""What every journey shares: a fresh X server and program per test, a
scratch folder for files, and the text form a saved picture must have."""

import os
import shutil
import tempfile
import unittest

from harness import Glyphmill, XServer
from places import Editor

BINARY = os.environ.get("GLYPHMILL_BIN", "glyphmill")

FULL_BLOCK, SHADE = 219, 177


class Journey(unittest.TestCase):
    def setUp(self):
        self.x = XServer()
        self.addCleanup(self.x.stop)
        self.folder = tempfile.mkdtemp(prefix="glyphmill_e2e_")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.app = Glyphmill(self.x, BINARY)
        self.addCleanup(self.app.kill)
        self.ed = Editor(self.app)

    def path(self, name):
        return os.path.join(self.folder, name)

    def control_keys(self, name, times=1):
        """A key with Ctrl held, times over, then the window settled."""
        for _ in range(times):
            self.app.key(name, ("Control_L",))
        self.app.settle()

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def close_cleanly(self):
        """Closes the window; unsaved work (the title's "*") is discarded."""
        unsaved = "*" in self.app.title()
        self.app.close()
        if unsaved:
            box = self.app.wait_window("Glyphmill")
            self.app.wait_focus(box)
            self.app.key("d", ("Alt_L",))
        self.assertEqual(self.app.wait_exit(), 0)


def text_form(rows):
    """The bytes a save writes for these rows: CR LF between rows and after the last."""
    return b"".join(bytes(r) + b"\r\n" for r in rows)


def blank(rows, cols):
    return [bytearray(b" " * cols) for _ in range(rows)]


def draw_frame(rows, top, left, height, width, double):
    """A box-drawing frame into rows, single or double lines."""
    tl, tr, bl, br, hz, vt = (201, 187, 200, 188, 205, 186) if double else (218, 191, 192, 217, 196, 179)
    bottom, right = top + height - 1, left + width - 1
    rows[top][left], rows[top][right], rows[bottom][left], rows[bottom][right] = tl, tr, bl, br
    for c in range(left + 1, right):
        rows[top][c] = rows[bottom][c] = hz
    for r in range(top + 1, bottom):
        rows[r][left] = rows[r][right] = vt


def draw_line_grid(rows, top, left, bottom, right):
    """Single lines every 4 rows and 8 columns over rows top..bottom-1 and
    columns left..right-1, with a crossing where they meet."""
    for r in range(top, bottom):
        for c in range(left, right):
            on_row, on_col = (r - top) % 4 == 0, (c - left) % 8 == 0
            if on_row and on_col:
                rows[r][c] = 197
            elif on_row:
                rows[r][c] = 196
            elif on_col:
                rows[r][c] = 179


def path_cells(a, b):
    """The cells of the straight path from cell a to cell b, both included,
    each touching the one before: what a stroke paints between two events."""
    (r0, c0), (r1, c1) = a, b
    dx, dy = abs(c1 - c0), -abs(r1 - r0)
    sx, sy = (1 if c0 < c1 else -1), (1 if r0 < r1 else -1)
    err, out = dx + dy, []
    while True:
        out.append((r0, c0))
        if (r0, c0) == (r1, c1):
            return out
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            c0 += sx
        if e2 <= dx:
            err += dx
            r0 += sy


def stroke_cells(cells):
    """Every cell a stroke through these pointer cells paints, in order."""
    out = [cells[0]]
    for a, b in zip(cells, cells[1:]):
        out += path_cells(a, b)[1:]
    return out
