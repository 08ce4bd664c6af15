"""The real program on a real X server: opening, scrolling, closing."""

import os
import shutil
import tempfile
import unittest

from harness import MENU_BAR_HEIGHT, Glyphmill, XServer
from places import AWAY, CANVAS, CANVAS_VIEW, WINDOW

BINARY = os.environ.get("GLYPHMILL_BIN", "glyphmill")


class WindowJourney(unittest.TestCase):
    def setUp(self):
        self.x = XServer()
        self.addCleanup(self.x.stop)
        self.app = Glyphmill(self.x, BINARY)
        self.addCleanup(self.app.kill)

    def test_opens_as_laid_out_and_closes_at_once(self):
        app = self.app
        x, y, w, h = app.geometry()
        # The seed's window below the menu bar, the whole centred on the 1024 by 768 screen.
        self.assertEqual((w, h), WINDOW)
        self.assertEqual((x, y), ((1024 - WINDOW[0]) // 2, (768 - WINDOW[1] - MENU_BAR_HEIGHT) // 2 + MENU_BAR_HEIGHT))
        app.move(*AWAY)  # keep the pointer off every control
        app.settle()
        app.expect_image("window_start", app.shot())
        app.close()
        self.assertEqual(app.wait_exit(), 0)

    def test_scroll_bars_move_the_canvas_under_its_frame(self):
        app = self.app
        bar = lambda: app.shot().crop(CANVAS_VIEW[0] + CANVAS_VIEW[2] - 1, CANVAS_VIEW[1], 17, CANVAS_VIEW[3])
        before = bar()
        # A click in the vertical bar's track below the thumb pages down.
        app.click(376, 300)
        self.assertGreater(before.differing(bar()), 0)
        app.expect_image("vbar_paged_down", bar())
        app.close()
        self.assertEqual(app.wait_exit(), 0)


class CommandLineJourney(unittest.TestCase):
    def setUp(self):
        self.x = XServer()
        self.addCleanup(self.x.stop)
        self.folder = tempfile.mkdtemp(prefix="glyphmill_e2e_")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def test_a_file_named_like_a_qt_option_is_opened_not_obeyed(self):
        # Two full blocks: a file that Qt would read as its option to mirror the window.
        with open(os.path.join(self.folder, "-reverse"), "wb") as f:
            f.write(b"\xdb\xdb\r\n")
        app = Glyphmill(self.x, BINARY, cwd=self.folder, args=("--", "-reverse"), title="-reverse - Glyphmill")
        self.addCleanup(app.kill)
        app.move(600, 410)
        app.settle()
        # The canvas where it always is, its first cells inked: the window is not mirrored.
        x, y = CANVAS
        block = app.shot().crop(x, y, 12, 12)
        self.assertTrue(all(sum(block.pixel(i, j)) < 3 * 128 for i in range(12) for j in range(12)))
        app.close()
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
