"""The view: zooming by keys and by Ctrl with the wheel, painting at 50 % to
400 %, scrolling with the wheel, and the picture's look at both ends."""

import unittest

from common import FULL_BLOCK, SHADE, Journey, blank, draw_frame, draw_line_grid, stroke_cells, text_form
from places import CANVAS_VIEW, POS_LABEL, ZOOM_LABEL, cell, zoomed_cell


def box_picture():
    """50 by 80 cells: a double frame round the canvas, a single frame with a
    double one inside it, a row of shades and blocks, and a crossing grid."""
    rows = blank(50, 80)

    draw_frame(rows, 0, 0, 50, 80, True)
    draw_frame(rows, 2, 2, 10, 30, False)
    draw_frame(rows, 4, 5, 6, 14, True)
    rows[6][8:14] = b"VIEW ="
    for i, code in enumerate((176, 177, 178, 219, 220, 223, 221, 222)):
        for r in range(14, 18):
            rows[r][3 + 3 * i:5 + 3 * i] = bytes([code, code])
    draw_line_grid(rows, 22, 36, 43, 77)
    return b"\r\n".join(bytes(r) for r in rows)


class View(Journey):
    def to_top_left(self):
        """The wheel back to the canvas's top-left corner: up, then Shift for sideways."""
        x, y = cell(10, 10)
        self.app.wheel(x, y, 60)
        self.app.wheel(x, y, 60, ("Shift_L",))

    def test_zoom_in_paint_zoom_out_save(self):
        ed, app = self.ed, self.app
        ed.slot_char(2, SHADE)
        app.click(*ZOOM_LABEL[:2])  # the window takes the keyboard; a click there changes nothing
        # Ctrl with the wheel zooms to 200 % about the pointer: cell (20, 30)
        # stays under it, and the right button paints it there.
        app.wheel(*cell(20, 30), 1, ("Control_L",))
        app.click(*cell(20, 30), button=3)
        # The keys go on to 400 %; the wheel scrolls back to the corner.
        self.control_keys("plus")
        self.control_keys("equal")
        self.to_top_left()
        app.expect_image("view_zoom_400", ed.look(ZOOM_LABEL))
        app.drag([zoomed_cell(2, 2, 400), zoomed_cell(2, 3, 400), zoomed_cell(4, 6, 400)], echo=POS_LABEL)
        app.expect_image("view_painted_400", ed.look(CANVAS_VIEW))
        # Out to the overview, where the whole canvas fits, its edge darker.
        self.control_keys("minus", 4)
        app.click(*zoomed_cell(45, 75, 50))
        app.expect_image("view_painted_50", ed.look(CANVAS_VIEW))
        self.control_keys("0")
        ed.save(self.path("zoomed.txt"))
        expected = blank(50, 80)
        expected[19][29] = SHADE
        for r, c in stroke_cells([(2, 2), (2, 3), (4, 6)]):
            expected[r - 1][c - 1] = FULL_BLOCK
        expected[44][74] = FULL_BLOCK
        self.assertEqual(self.read("zoomed.txt"), text_form(expected))
        self.close_cleanly()

    def test_a_box_drawing_picture_in_overview_and_in_detail(self):
        ed, app = self.ed, self.app
        ed.open(self.write("boxes.txt", box_picture()))
        app.click(*ZOOM_LABEL[:2])
        self.control_keys("minus")
        app.expect_image("view_boxes_50", ed.look(CANVAS_VIEW))
        self.control_keys("0")
        self.control_keys("plus", 3)
        self.to_top_left()
        app.expect_image("view_boxes_400", ed.look(CANVAS_VIEW))
        # Down the wheel, the lines of the grid still meet at 400 %.
        x, y = cell(10, 10)
        app.wheel(x, y, -40)
        app.wheel(x, y, -30, ("Shift_L",))
        app.expect_image("view_grid_400", ed.look(CANVAS_VIEW))
        self.close_cleanly()


if __name__ == "__main__":
    unittest.main()
