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
