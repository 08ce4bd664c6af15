"""Files from the text-art world in the real program: an .NFO with a SAUCE
record opened, painted and saved with its record; and a file changed by
another program followed by the canvas, and the change undone."""

import os
import struct
import time
import unittest

from common import FULL_BLOCK, Journey
from places import CANVAS_VIEW, FORM_LABEL


def record(text_size, comments=(), width=0, rows=0):
    """A SAUCE record laid out as the format describes it: the end-of-file
    mark, the comment block, the 128 bytes."""
    def field(s, n):
        return s.encode("ascii").ljust(n, b" ")
    block = b""
    if comments:
        block = b"COMNT" + b"".join(field(c, 64) for c in comments)
    body = (b"SAUCE00" + field("Harbour", 35) + field("nobody", 20) + field("test", 20) + b"19960412" +
            struct.pack("<IBBHHHHBB", text_size, 1, 0, width, rows, 0, 0, len(comments), 0) + b"\0" * 22)
    assert len(body) == 128
    return b"\x1a" + block + body


class Sauce(Journey):
    def test_an_nfo_keeps_its_record_through_paint_and_save(self):
        ed, app = self.ed, self.app
        text = b"".join(bytes([0xB0 + r % 3]) * 44 + b"\r\n" for r in range(6))
        target = self.write("harbour.nfo", text + record(len(text), ("made for a test", "second line"), 44, 6))
        ed.open(target)
        app.wait_title("harbour.nfo - Glyphmill")
        ed.paint([(1, 1)])
        app.key("s", ("Control_L",))
        app.wait_title("harbour.nfo - Glyphmill")
        painted = bytes([FULL_BLOCK]) + text[1:]
        # Six rows of 44 columns: the record is no row of the picture.
        self.assertEqual(self.read("harbour.nfo"),
                         painted + record(len(painted), ("made for a test", "second line"), 44, 6))
        self.close_cleanly()

    def test_a_ragged_readme_saves_to_its_own_bytes(self):
        ed, app = self.ed, self.app
        text = b"READ ME\r\n\r\nA longer line of text.\r\n  indented\r\n"
        self.write("README.DOC", text)
        ed.open(self.path("README.DOC"))
        app.wait_title("README.DOC - Glyphmill")
        ed.paint([(1, 1)])
        app.key("s", ("Control_L",))
        app.wait_title("README.DOC - Glyphmill")
        # Each row ends where it ended: none is padded to the widest.
        self.assertEqual(self.read("README.DOC"), bytes([FULL_BLOCK]) + text[1:])
        self.close_cleanly()

    def test_a_resized_picture_gives_its_record_its_new_size(self):
        ed, app = self.ed, self.app
        text = b"".join(b"x" * 40 + b"\r\n" for _ in range(6))
        self.write("wide.nfo", text + record(len(text), (), 40, 6))
        ed.open(self.path("wide.nfo"))
        app.wait_title("wide.nfo - Glyphmill")
        ed.dimensions("8", "50")
        app.answer("Glyphmill", "yes")
        app.wait_title("wide.nfo* - Glyphmill")
        # With no window manager the keyboard comes back with a click.
        app.click(420, 343)
        app.key("s", ("Control_L",))
        app.wait_title("wide.nfo - Glyphmill")
        saved = self.read("wide.nfo")
        width, rows = struct.unpack("<HH", saved[-128 + 96:-128 + 100])
        self.assertEqual((width, rows), (50, 8))
        self.close_cleanly()

    def test_a_change_on_disk_is_followed_and_undone(self):
        ed, app = self.ed, self.app
        target = self.write("shared.txt", b"ab\r\n")
        ed.open(target)
        app.wait_title("shared.txt - Glyphmill")
        before = ed.look(CANVAS_VIEW)
        # Another program saves over it.
        time.sleep(0.1)
        self.write("shared.txt", bytes([FULL_BLOCK]) * 5 + b"\r\n" + bytes([FULL_BLOCK]) * 5 + b"\r\n")
        app.wait_shot(CANVAS_VIEW, lambda shot: shot.differing(before) > 100, "the file's new picture", timeout=5)
        app.wait_title("shared.txt - Glyphmill")
        # The reload is one step of the history.
        ed.file("undo")
        app.settle()
        self.assertEqual(ed.look(CANVAS_VIEW).differing(before), 0)
        # What was shown before, which the file no longer holds.
        app.wait_title("shared.txt* - Glyphmill")
        self.close_cleanly()

    def test_a_file_removed_on_disk_is_said_and_saved_anew(self):
        ed, app = self.ed, self.app
        target = self.write("gone.txt", b"ab\r\n")
        ed.open(target)
        app.wait_title("gone.txt - Glyphmill")
        form = ed.look(FORM_LABEL)
        os.remove(target)
        app.wait_shot(FORM_LABEL, lambda shot: shot.differing(form) > 0, "the readout's word", timeout=5)
        ed.save(target)
        self.assertEqual(self.read("gone.txt"), b"ab\r\n")
        app.wait_shot(FORM_LABEL, lambda shot: shot.differing(form) == 0, "the form alone again", timeout=5)
        self.close_cleanly()


if __name__ == "__main__":
    unittest.main()
