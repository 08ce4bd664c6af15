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

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def close_cleanly(self):
        self.app.close()
        self.assertEqual(self.app.wait_exit(), 0)


def text_form(rows):
    """The bytes a save writes for these rows: CR LF between rows and after the last."""
    return b"".join(bytes(r) + b"\r\n" for r in rows)


def blank(rows, cols):
    return [bytearray(b" " * cols) for _ in range(rows)]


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
