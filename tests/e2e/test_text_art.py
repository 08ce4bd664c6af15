"""The text-art tool in the real program, by its key and by its button: the
lettering typed in its strip floats with the pointer and the arrows, a click
or Enter places it, Escape drops it; checked by the file saved afterwards
against the lettering glyphmill --text-art writes."""

import os
import subprocess
import tempfile
import unittest

from common import BINARY, Journey, blank, text_form
from places import AWAY, BRUSH_BUTTON, POS_LABEL, cell


def lettering(font, text):
    """The rows glyphmill --text-art writes for the text, as bytes."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "out.txt")
        subprocess.run([BINARY, "--text-art", font, text, out], check=True)
        with open(out, "rb") as f:
            return f.read().split(b"\r\n")[:-1]


def put(rows, block, top, left):
    for r, line in enumerate(block):
        rows[top - 1 + r][left - 1:left - 1 + len(line)] = line


class TextArt(Journey):
    def setUp(self):
        super().setUp()
        # Without a window manager a click gives the window the keyboard.
        self.app.click(*AWAY)

    def key(self, name, modifiers=()):
        self.app.key(name, modifiers)
        self.app.settle()

    def test_lettering_by_key_and_button_placed_by_enter_and_click(self):
        app, ed = self.app, self.ed
        self.key("a")  # the tool, its strip taking the keys
        app.type("Hi")
        app.move_seen(*cell(10, 3), POS_LABEL)  # the block follows the pointer
        self.key("Down")  # and, from the strip, up and down
        self.key("Return")  # placed at row 11, column 3
        ed.brush("Point")
        ed.brush("TextArt")  # the strip again, its text kept and chosen
        app.type("ok")
        app.move_seen(*cell(20, 30), POS_LABEL)
        app.click(*cell(20, 40))  # placed where the click falls
        self.key("Return")  # floated again, on the canvas now
        self.key("Left")
        self.key("Up")
        self.key("Escape")  # and dropped
        expected = blank(50, 80)
        put(expected, lettering("standard", "Hi"), 11, 3)
        put(expected, lettering("standard", "ok"), 20, 40)
        ed.save(self.path("art.txt"))
        self.assertEqual(self.read("art.txt"), text_form(expected))
        self.close_cleanly()


if __name__ == "__main__":
    unittest.main()
