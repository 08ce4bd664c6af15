"""The real open and save dialogs: every byte value through a file and back
(kept as bytes, a NUL among them: not asked about as text),
the replace question answered No and then Yes, a name that is not there."""

import unittest

from common import Journey
from places import CANVAS_VIEW

# One line holding every byte value, a lone LF (10) and a lone CR (13) among them.
ALL_BYTES = bytes(range(256))


class Files(Journey):
    def test_every_byte_value_opens_and_saves_unchanged(self):
        ed, app = self.ed, self.app
        # A lone LF and no CR LF, but a NUL: not text, so not asked about, and kept as bytes.
        ed.open(self.write("all.dat", ALL_BYTES))
        app.expect_image("all_bytes_canvas", ed.look(CANVAS_VIEW))
        ed.save(self.path("back.dat"))
        self.assertEqual(self.read("back.dat"), ALL_BYTES + b"\r\n")
        self.close_cleanly()

    def test_replace_asked_no_keeps_the_dialog_then_yes_replaces(self):
        ed, app = self.ed, self.app
        target = self.write("old.txt", b"old\r\n")
        ed.paint([(1, 1)])
        ed.dimensions("1", "2")
        app.answer("Glyphmill", "yes")
        ed.file("save")
        dialog = app.wait_window("Save File")
        app.wait_focus(dialog)
        app.type(target)
        app.key("Return")
        app.answer("Save File", "no", besides=[dialog])
        # Still choosing: cancelling now writes nothing.
        ed.back_to(dialog)
        app.key("Escape")
        app.window_gone(dialog)
        self.assertEqual(self.read("old.txt"), b"old\r\n")
        ed.save(target)
        self.assertEqual(self.read("old.txt"), bytes([219]) + b" \r\n")
        self.close_cleanly()

    def test_open_refuses_a_name_that_is_not_there(self):
        ed, app = self.ed, self.app
        ed.paint([(1, 1)])
        before = ed.look(CANVAS_VIEW)
        ed.file("open")
        # The drawing is unsaved work: open asks about it first.
        app.answer("Glyphmill", "discard")
        dialog = app.wait_window("Open File")
        app.wait_focus(dialog)
        app.type(self.path("missing.txt"))
        app.key("Return")
        app.answer("Glyphmill", "ok", besides=[dialog])
        ed.back_to(dialog)
        app.key("Escape")
        app.window_gone(dialog)
        self.assertEqual(ed.look(CANVAS_VIEW).differing(before), 0)
        self.close_cleanly()


if __name__ == "__main__":
    unittest.main()
