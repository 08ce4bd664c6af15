"""Far out: a picture larger than the window's canvas at 25 % by keys, then
fitted to the frame with Ctrl+9, at a zoom between the steps."""

import unittest

from common import Journey, blank, draw_frame, draw_line_grid
from places import CANVAS_VIEW, ZOOM_LABEL


def large_picture():
    """80 by 140 cells: a double frame round it, single frames, bands of
    shades and blocks, a word, and a grid of crossing lines."""
    rows = blank(80, 140)

    draw_frame(rows, 0, 0, 80, 140, True)
    draw_frame(rows, 3, 4, 20, 60, False)
    draw_frame(rows, 6, 10, 10, 40, True)
    rows[10][20:28] = b"FAR  OUT"
    for i, code in enumerate((176, 177, 178, 219, 220, 223, 221, 222)):
        for r in range(30, 40):
            rows[r][4 + 8 * i:10 + 8 * i] = bytes([code] * 6)
    draw_line_grid(rows, 44, 70, 76, 136)
    return b"\r\n".join(bytes(r) for r in rows)


class FarZoom(Journey):
    def test_out_to_a_quarter_and_fitted_to_the_frame(self):
        ed, app = self.ed, self.app
        ed.open(self.write("large.txt", large_picture()))
        app.click(*ZOOM_LABEL[:2])  # the window takes the keyboard; a click there changes nothing
        # 100 % to 50 % to 25 %: the whole picture shows, 280 by 240 pixels.
        self.control_keys("minus", 2)
        app.expect_image("zoom_far_25", ed.look(CANVAS_VIEW))
        app.expect_image("zoom_far_25_label", ed.look(ZOOM_LABEL))
        # Fitted: 37 %, the largest zoom whose cells (2 by 4) let all 80 rows show.
        self.control_keys("9")
        app.expect_image("zoom_far_fit", ed.look(CANVAS_VIEW))
        app.expect_image("zoom_far_fit_label", ed.look(ZOOM_LABEL))
        # From the fit, a step in goes to the next step up.
        self.control_keys("plus")
        app.expect_image("zoom_far_fit_then_in_label", ed.look(ZOOM_LABEL))
        self.close_cleanly()


if __name__ == "__main__":
    unittest.main()
