"""Painting with every brush and both buttons, saved from the Editor page;
the picker taking characters into the slots."""

import unittest

from common import FULL_BLOCK, SHADE, Journey, blank, stroke_cells, text_form
from places import CANVAS_VIEW, HBAR_TRACK, POS_LABEL, SLOTS, VBAR_TRACK, cell

# Cells each brush writes around the pointer's cell.
SHAPE = {
    "Point": [(0, 0)],
    "Circle": [(0, 0), (-1, 0), (1, 0), (0, -1), (0, 1)],
    "Square": [(dr, dc) for dr in (-1, 0, 1) for dc in (-1, 0, 1)],
}

# Per brush: strokes of (X button, cells the pointer stops at). Each touches an
# edge of the canvas, drags on past the visible frame, jumps further than a
# cell between events (the path between is painted too), and the right-button
# stroke overlaps the left one.
STROKES = {
    "Point": [(1, [(3, 2), (3, 3), (3, 4), (3, 6)]), (3, [(1, 1), (3, 4), (10, 80)])],
    "Square": [(1, [(1, 1), (4, 6), (6, 10)]), (3, [(7, 10), (20, 79)])],
    "Circle": [(1, [(1, 10), (5, 20), (5, 22)]), (3, [(6, 20), (30, 1)])],
}


class Painting(Journey):
    def paint_and_save(self, brush):
        ed = self.ed
        ed.slot_char(2, SHADE)
        if brush != "Point":
            ed.brush(brush)
        expected = blank(50, 80)
        for button, cells in STROKES[brush]:
            ed.paint(cells, button)
            code = FULL_BLOCK if button == 1 else SHADE
            for r, c in stroke_cells(cells):
                for dr, dc in SHAPE[brush]:
                    if 1 <= r + dr <= 50 and 1 <= c + dc <= 80:
                        expected[r + dr - 1][c + dc - 1] = code
        self.app.expect_image("paint_" + brush.lower(), ed.look(CANVAS_VIEW))
        ed.save(self.path("picture.txt"))
        self.assertEqual(self.read("picture.txt"), text_form(expected))
        self.close_cleanly()

    def test_point(self):
        self.paint_and_save("Point")

    def test_square(self):
        self.paint_and_save("Square")

    def test_circle(self):
        self.paint_and_save("Circle")

    def test_x_swaps_the_slots(self):
        ed, app = self.ed, self.app
        ed.slot_char(2, SHADE)
        app.move(*cell(20, 40))
        app.key("x")
        app.settle()
        ed.paint([(2, 2)], 1)
        ed.save(self.path("swapped.txt"))
        expected = blank(50, 80)
        expected[1][1] = SHADE
        self.assertEqual(self.read("swapped.txt"), text_form(expected))
        self.close_cleanly()

    def test_picker_round(self):
        ed, app = self.ed, self.app
        ed.slot_char(2, SHADE)
        ed.paint([(2, 2)], 1)
        ed.paint([(2, 4)], 3)
        ed.brush("Picker")
        # An empty cell leaves the slot empty, its code "0".
        ed.paint([(4, 4)], 3)
        app.expect_image("picker_empty", ed.look(SLOTS))
        ed.paint([(2, 4)], 1)
        ed.paint([(2, 2)], 3)
        app.expect_image("picker_swapped", ed.look(SLOTS))
        # Picking painted nothing; the picked characters now paint.
        ed.brush("Point")
        ed.paint([(6, 2)], 1)
        ed.paint([(6, 4)], 3)
        app.expect_image("picker_painted", ed.look(CANVAS_VIEW))
        ed.save(self.path("picked.txt"))
        expected = blank(50, 80)
        expected[1][1], expected[1][3] = FULL_BLOCK, SHADE
        expected[5][1], expected[5][3] = SHADE, FULL_BLOCK
        self.assertEqual(self.read("picked.txt"), text_form(expected))
        self.close_cleanly()

    def test_scrolled_view_paints_the_cell_under_the_pointer(self):
        ed, app = self.ed, self.app
        app.click(*VBAR_TRACK)
        app.click(*HBAR_TRACK)
        # The view now starts at row 6, column 9.
        ed.paint([(1, 1), (3, 5)])
        app.expect_image("scrolled_painted", ed.look(CANVAS_VIEW))
        ed.save(self.path("scrolled.txt"))
        expected = blank(50, 80)
        for r, c in stroke_cells([(6, 9), (8, 13)]):
            expected[r - 1][c - 1] = FULL_BLOCK
        self.assertEqual(self.read("scrolled.txt"), text_form(expected))
        # "new" empties the canvas and shows its corner again.
        ed.file("new")
        ed.paint([(1, 1)])
        ed.save(self.path("new.txt"))
        expected = blank(50, 80)
        expected[0][0] = FULL_BLOCK
        self.assertEqual(self.read("new.txt"), text_form(expected))
        self.close_cleanly()

    def test_a_second_button_takes_over_the_stroke(self):
        ed, app = self.ed, self.app
        ed.slot_char(2, SHADE)
        # X buttons: 1 left, 2 middle, 3 right. Each step presses or releases
        # where the pointer is, then moves on to the next cell of row 2.
        steps = [(1, None, 2),  # left paints columns 1 and 2
                 (2, None, 3), (None, 2, 4), (None, None, 5),  # middle stops it for good
                 (3, None, 6), (None, None, 7),  # right takes over at 5: slot 2 in 5 to 7
                 (None, 3, 8), (None, 1, 9)]
        app.move(*cell(2, 1))
        for press, release, to in steps:
            if press:
                app.press(press)
            if release:
                app.release(release)
            app.move_seen(*cell(2, to), POS_LABEL)
        app.settle()
        ed.save(self.path("takeover.txt"))
        expected = blank(50, 80)
        expected[1][0:2] = bytes([FULL_BLOCK]) * 2
        expected[1][4:7] = bytes([SHADE]) * 3
        self.assertEqual(self.read("takeover.txt"), text_form(expected))
        self.close_cleanly()


if __name__ == "__main__":
    unittest.main()
