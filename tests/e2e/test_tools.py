"""The drawing tools in the real program, each through its key and its
button, checked by the file saved afterwards: lines and boxes that join,
fill, the selection with the clipboard and flips, typing."""

import time
import unittest

from Xlib import X, XK
from Xlib.ext import xtest

from common import FULL_BLOCK, SHADE, Journey, blank, text_form
from places import AWAY, CANVAS_VIEW, POS_LABEL, cell

# Box-drawing codes.
H1, V1, TL1, TR1, BL1, BR1 = 196, 179, 218, 191, 192, 217
H2, V2, TL2, TR2, BL2, BR2 = 205, 186, 201, 187, 200, 188
CROSS_H2_V1, CROSS_H1_V2 = 216, 215  # ╪ ╫


def box(expected, top, left, bottom, right, h, v, corners):
    tl, tr, bl, br = corners
    for c in range(left + 1, right):
        expected[top - 1][c - 1] = expected[bottom - 1][c - 1] = h
    for r in range(top + 1, bottom):
        expected[r - 1][left - 1] = expected[r - 1][right - 1] = v
    expected[top - 1][left - 1], expected[top - 1][right - 1] = tl, tr
    expected[bottom - 1][left - 1], expected[bottom - 1][right - 1] = bl, br


class Tools(Journey):
    def setUp(self):
        super().setUp()
        # Without a window manager a click gives the window the keyboard.
        self.app.click(*AWAY)

    def hold(self, name):
        code = self.app.dpy.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(self.app.dpy, X.KeyPress, code)
        self.app.dpy.sync()
        return code

    def let_go(self, code):
        xtest.fake_input(self.app.dpy, X.KeyRelease, code)
        self.app.dpy.sync()

    def drag(self, cells, button=1):
        self.app.drag([cell(r, c) for r, c in cells], button, echo=POS_LABEL)

    def key(self, name, modifiers=()):
        self.app.key(name, modifiers)
        self.app.settle()

    def saved(self, name):
        self.ed.save(self.path(name))
        return self.read(name)

    def test_a_double_box_across_a_single_box_joins_it(self):
        ed, app = self.ed, self.app
        ed.brush("Box")  # by its button; the style starts as single lines
        self.drag([(3, 3), (6, 10), (10, 20)])
        self.key("b")  # double lines
        self.key("p")
        self.key("r")  # and the box again by its key
        self.drag([(6, 12), (9, 20), (14, 30)])
        app.expect_image("tools_boxes_joined", ed.look(CANVAS_VIEW))
        expected = blank(50, 80)
        box(expected, 3, 3, 10, 20, H1, V1, (TL1, TR1, BL1, BR1))
        box(expected, 6, 12, 14, 30, H2, V2, (TL2, TR2, BL2, BR2))
        expected[5][19] = CROSS_H2_V1  # the double top crosses the single right side
        expected[9][11] = CROSS_H1_V2  # the double left side crosses the single bottom
        self.assertEqual(self.saved("boxes.txt"), text_form(expected))
        self.close_cleanly()

    def test_lines_by_key_and_button_with_shift_and_escape(self):
        ed, app = self.ed, self.app
        self.key("l")
        for _ in range(7):
            self.key("b")  # round the line styles to the slot's character
        shift = self.hold("Shift_L")
        self.drag([(2, 2), (5, 6), (6, 5)])  # Shift: kept diagonal, 4 cells on
        self.let_go(shift)
        ed.brush("Point")
        ed.brush("Line")  # back by its button
        # A line dragged, then cancelled before the release, writes nothing.
        app.move(*cell(20, 2))
        app.press(1)
        app.move_seen(*cell(20, 30), POS_LABEL)
        self.key("Escape")
        app.release(1)
        app.settle()
        self.drag([(9, 1), (9, 6)], 3)  # the right button draws with the secondary slot
        expected = blank(50, 80)
        for i in range(5):
            expected[1 + i][1 + i] = FULL_BLOCK
        expected[8][0:6] = b" " * 6  # the secondary slot holds the space
        self.assertEqual(self.saved("lines.txt"), text_form(expected))
        self.close_cleanly()

    def test_fill_inside_a_box_and_around_it(self):
        ed = self.ed
        ed.slot_char(2, SHADE)
        self.key("r")
        self.drag([(2, 2), (6, 9)])
        self.key("f")
        ed.paint([(4, 4)])
        ed.brush("Point")
        ed.brush("Fill")
        ed.paint([(20, 40)], 3)
        expected = [bytearray([SHADE] * 80) for _ in range(50)]
        box(expected, 2, 2, 6, 9, H1, V1, (TL1, TR1, BL1, BR1))
        for r in range(3, 6):
            expected[r - 1][2:8] = bytes([FULL_BLOCK]) * 6
        self.assertEqual(self.saved("filled.txt"), text_form(expected))
        self.close_cleanly()

    def test_select_copy_paste_flip_and_delete(self):
        ed, app = self.ed, self.app
        self.key("r")
        self.drag([(1, 1), (3, 4)])
        ed.brush("Select")  # by its button
        self.drag([(1, 1), (3, 4)])
        self.key("c", ("Control_L",))
        app.move_seen(*cell(5, 10), POS_LABEL)
        self.key("v", ("Control_L",))
        app.move_seen(*cell(6, 10), POS_LABEL)  # the block follows the pointer
        self.key("Right")
        self.key("Return")  # placed at row 6, column 11
        self.key("h")  # the placed block is the selection: flipped left to right
        self.key("s")
        self.drag([(1, 1), (1, 4)])
        self.key("Delete")
        expected = blank(50, 80)
        expected[1][0], expected[1][3] = V1, V1
        expected[2][0:4] = bytes([BL1, H1, H1, BR1])
        expected[5][10:14] = bytes([TL1, H1, H1, TR1])
        expected[6][10], expected[6][13] = V1, V1
        expected[7][10:14] = bytes([BL1, H1, H1, BR1])
        self.assertEqual(self.saved("selection.txt"), text_form(expected))
        self.close_cleanly()

    def test_typing_by_key_and_button(self):
        ed, app = self.ed, self.app
        ed.dimensions("10", "20")
        app.answer("Glyphmill", "no")
        app.click(*AWAY)  # the keyboard back from the dimension boxes
        self.key("t")
        app.click(*cell(4, 5))
        app.type("Hi")
        self.key("Return")
        app.type("okx")
        self.key("BackSpace")
        self.key("Escape")
        self.key("p")  # typing ended: the letters are tool keys again
        ed.paint([(10, 10)])
        ed.brush("Text")
        app.click(*cell(10, 19))
        app.type("abc")  # past the right edge nothing is written
        self.key("Escape")
        expected = blank(10, 20)
        expected[3][4:6] = b"Hi"
        expected[4][4:6] = b"ok"
        expected[9][9] = FULL_BLOCK
        expected[9][18:20] = b"ab"
        self.assertEqual(self.saved("typed.txt"), text_form(expected))
        self.close_cleanly()


if __name__ == "__main__":
    unittest.main()
