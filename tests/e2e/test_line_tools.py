"""The eraser, the shade brush, the gradient fill and the ASCII line styles
in the real program, each through its key and its button or box, checked
by the file saved afterwards."""

import unittest

from common import Journey, blank, text_form
from places import AWAY, GRADIENT_BOX, POS_LABEL, RAMP_BOX, cell

H2, V2, TL2, TR2, BL2, BR2 = 205, 186, 201, 187, 200, 188
LIGHT, MEDIUM, DARK, FULL = 176, 177, 178, 219
ARROW_DOWN = 25
H1, V1, TR1 = 196, 179, 191
ASCII_RAMP = b" .:-=+*#%@"


class LineTools(Journey):
    def setUp(self):
        super().setUp()
        # Without a window manager a click gives the window the keyboard.
        self.app.click(*AWAY)

    def drag(self, cells, button=1):
        self.app.drag([cell(r, c) for r, c in cells], button, echo=POS_LABEL)

    def key(self, name, times=1):
        for _ in range(times):
            self.app.key(name)
        self.app.settle()

    def choose(self, box, downs):
        """Opens a box's list and takes the item so many below the current one."""
        self.app.click(*box)
        self.app.settle()
        self.key("Down", downs)
        self.key("Return")
        self.app.click(*AWAY)

    def saved(self, name):
        self.ed.save(self.path(name))
        return self.read(name)

    def test_the_eraser_takes_a_line_out_of_a_double_box(self):
        ed = self.ed
        self.key("r")
        self.key("b")  # double lines
        self.drag([(3, 3), (8, 12)])
        self.key("b", 7)  # round to single lines
        self.key("l")
        self.drag([(1, 7), (10, 7)])  # down through the box's top and bottom
        self.key("e")
        self.drag([(1, 7), (5, 7), (10, 7)])
        ed.brush("Eraser")  # by its button: the right button erases too
        self.drag([(3, 9), (3, 10)], 3)
        ed.paint([(5, 3)])  # a click empties a cell
        expected = blank(50, 80)
        for c in range(4, 12):
            expected[2][c - 1] = expected[7][c - 1] = H2
        for r in range(4, 8):
            expected[r - 1][2] = expected[r - 1][11] = V2
        expected[2][2], expected[2][11], expected[7][2], expected[7][11] = TL2, TR2, BL2, BR2
        expected[2][8:10] = b"  "
        expected[4][2] = ord(" ")
        self.assertEqual(self.saved("erased.txt"), text_form(expected))
        self.close_cleanly()

    def test_the_shade_brush_steps_cells_along_its_ramp(self):
        ed = self.ed
        self.key("d")
        self.key("bracketleft", 2)  # size 1
        ed.paint([(2, 2)])
        ed.paint([(2, 2)])  # ▒
        ed.paint([(2, 3)])
        ed.paint([(2, 3)], 3)  # back to a space
        ed.paint([(2, 4), (2, 6), (2, 4)])  # each cell once a stroke: ░░░
        ed.brush("Point")
        ed.brush("Shade")  # by its button
        self.key("bracketright", 2)  # size 3
        ed.paint([(6, 6)])
        self.choose(RAMP_BOX, 1)  # the ASCII ramp
        self.key("bracketleft", 2)
        ed.paint([(10, 10)])
        ed.paint([(10, 11)])
        ed.paint([(10, 11)])
        ed.paint([(10, 11)], 3)
        got = self.saved("shaded.txt").split(b"\r\n")
        expected = blank(50, 80)
        expected[1][1:6] = bytes([MEDIUM, ord(" "), LIGHT, LIGHT, LIGHT])
        for r in range(4, 7):
            expected[r][4:7] = bytes([LIGHT]) * 3
        # The ASCII ramp's order is the font's: the first step past the space
        # is one of the ramp, and two up then one down is that one again.
        first = got[9][9]
        self.assertIn(first, ASCII_RAMP[1:])
        self.assertEqual(got[9][10], first)
        expected[9][9] = expected[9][10] = first
        self.assertEqual(b"\r\n".join(got), text_form(expected))
        self.close_cleanly()

    def test_g_fills_the_selection_with_a_gradient(self):
        self.key("s")
        self.drag([(2, 2), (4, 6)])
        self.key("g")
        self.drag([(6, 1), (8, 3)])
        self.choose(GRADIENT_BOX, 2)  # top to bottom
        self.key("g")
        expected = blank(50, 80)
        for r in range(1, 4):
            expected[r][1:6] = bytes([ord(" "), LIGHT, MEDIUM, DARK, FULL])
        expected[5][0:3] = b"   "
        expected[6][0:3] = bytes([MEDIUM]) * 3
        expected[7][0:3] = bytes([FULL]) * 3
        self.assertEqual(self.saved("gradient.txt"), text_form(expected))
        self.close_cleanly()

    def test_ascii_lines_join_as_a_plus_and_end_in_arrowheads(self):
        ed = self.ed
        self.key("l")
        self.key("b", 5)  # single, double, the two mixed, single with arrows, then ASCII
        self.drag([(3, 1), (3, 10)])
        self.drag([(1, 5), (6, 5)])
        ed.brush("Style")  # by its button: ASCII with arrowheads
        self.drag([(8, 1), (8, 6)])
        self.drag([(12, 4), (10, 4)])
        self.key("b", 6)  # round to single lines with arrowheads
        self.drag([(14, 1), (16, 4)])
        expected = blank(50, 80)
        expected[2][0:10] = b"----+-----"
        for r in (0, 1, 3, 4, 5):
            expected[r][4] = ord("|")
        expected[7][0:6] = b"----->"
        expected[9][3], expected[10][3], expected[11][3] = ord("^"), ord("|"), ord("|")
        expected[13][0:4] = bytes([H1, H1, H1, TR1])
        expected[14][3], expected[15][3] = V1, ARROW_DOWN
        self.assertEqual(self.saved("ascii.txt"), text_form(expected))
        self.close_cleanly()


if __name__ == "__main__":
    unittest.main()
