"""Resizing through the dimensions panel, keeping the picture or not, and
entries that cannot be used."""

import unittest

from common import FULL_BLOCK, Journey, blank, text_form
from places import CANVAS_VIEW, DIM_CANCEL, DIMENSIONS


class DimensionsPanel(Journey):
    def draw(self):
        # A square block at (3, 3) and a point at (9, 15), which a 6 by 10 canvas cuts off.
        self.ed.brush("Square")
        self.ed.paint([(3, 3)])
        self.ed.brush("Point")
        self.ed.paint([(9, 15)])

    def test_set_keeping_the_picture(self):
        ed, app = self.ed, self.app
        self.draw()
        ed.dimensions("6", "10")
        app.answer("Glyphmill", "yes")
        app.expect_image("dims_kept", ed.look(CANVAS_VIEW))
        app.expect_image("dims_panel_6x10", ed.look(DIMENSIONS))
        ed.save(self.path("kept.txt"))
        expected = blank(6, 10)
        for r in (2, 3, 4):
            expected[r - 1][1:4] = bytes([FULL_BLOCK]) * 3
        self.assertEqual(self.read("kept.txt"), text_form(expected))
        self.close_cleanly()

    def test_set_without_keeping_the_picture(self):
        ed, app = self.ed, self.app
        self.draw()
        ed.dimensions("6", "10")
        app.answer("Glyphmill", "no")
        app.expect_image("dims_blank", ed.look(CANVAS_VIEW))
        app.expect_image("dims_panel_6x10", ed.look(DIMENSIONS))
        ed.save(self.path("blank.txt"))
        self.assertEqual(self.read("blank.txt"), text_form(blank(6, 10)))
        self.close_cleanly()

    def test_escape_on_the_question_changes_nothing(self):
        ed, app = self.ed, self.app
        self.draw()
        before = ed.look(CANVAS_VIEW)
        ed.dimensions("6", "10")
        app.answer("Glyphmill", "escape")
        self.assertEqual(ed.look(CANVAS_VIEW).differing(before), 0)
        ed.save(self.path("same.txt"))
        self.assertEqual(len(self.read("same.txt")), 50 * 82)
        self.close_cleanly()

    def test_entries_that_cannot_be_used_change_nothing(self):
        ed, app = self.ed, self.app
        self.draw()
        before = ed.look(CANVAS_VIEW)
        # Each is refused before the question: the message comes first, and alone.
        for name, rows, cols in (("word", "abc", "10"), ("too_large", "6", "40000"), ("empty", "", "10"),
                                 ("below_one", "0", "-3")):
            with self.subTest(name):
                ed.dimensions(rows, cols)
                app.expect_image("dims_refused_" + name, app.message("Glyphmill"))
                app.answer("Glyphmill", "ok")
                self.assertEqual(ed.look(CANVAS_VIEW).differing(before), 0)
                app.expect_image("dims_refused_panel_" + name, ed.look(DIMENSIONS))
        # "cancel" puts the current dimensions back into the boxes.
        app.click(*DIM_CANCEL)
        app.expect_image("dims_panel_50x80", ed.look(DIMENSIONS))
        ed.save(self.path("same.txt"))
        self.assertEqual(len(self.read("same.txt")), 50 * 82)
        self.close_cleanly()

if __name__ == "__main__":
    unittest.main()
