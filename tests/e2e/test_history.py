"""Painting, taken back and put again by the keys and the buttons, then
saved: the file holds what the canvas shows."""

import unittest

from common import FULL_BLOCK, Journey, blank, text_form
from places import CANVAS_VIEW


class History(Journey):
    def test_undo_and_redo_by_keys_and_buttons(self):
        ed, app = self.ed, self.app
        empty = ed.look(CANVAS_VIEW)
        ed.paint([(2, 2), (2, 3), (2, 4)])
        ed.paint([(5, 5)])
        both = ed.look(CANVAS_VIEW)
        app.expect_image("history_both", both)

        # Each stroke is one step, however many cells it wrote.
        app.key("z", ("Control_L",))
        app.settle()
        first = ed.look(CANVAS_VIEW)
        app.expect_image("history_first", first)
        app.key("z", ("Control_L",))
        app.settle()
        self.assertEqual(ed.look(CANVAS_VIEW).differing(empty), 0)
        app.key("y", ("Control_L",))
        app.settle()
        self.assertEqual(ed.look(CANVAS_VIEW).differing(first), 0)
        app.key("z", ("Control_L", "Shift_L"))
        app.settle()
        self.assertEqual(ed.look(CANVAS_VIEW).differing(both), 0)

        ed.file("undo")
        app.settle()
        self.assertEqual(ed.look(CANVAS_VIEW).differing(first), 0)
        ed.file("redo")
        ed.file("undo")
        app.settle()
        self.assertEqual(ed.look(CANVAS_VIEW).differing(first), 0)

        ed.save(self.path("out.txt"))
        expected = blank(50, 80)
        expected[1][1:4] = bytes([FULL_BLOCK]) * 3
        self.assertEqual(self.read("out.txt"), text_form(expected))
        self.close_cleanly()


if __name__ == "__main__":
    unittest.main()
