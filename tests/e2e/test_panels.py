"""The workspace on a 1920 x 1080 desktop with a window manager: the first
start opens at three quarters of the screen, centred; maximised, the panels
stand at the right; a panel dragged to the left stays there through a
restart, and the window comes back maximised as it was left."""

import shutil
import tempfile
import time
import unittest

from common import BINARY
from harness import MENU_BAR_HEIGHT, Glyphmill, XServer
from places import AWAY, WINDOW

SCREEN = (1920, 1080)
# Where the pointer rests for a look: the empty middle of the tool bars, off
# the canvas (whose rulers and readout follow the pointer) and every control.
PARKED = (SCREEN[0] // 2, 12)
MAXIMISED = Glyphmill.MAXIMISED


class Panels(unittest.TestCase):
    def setUp(self):
        self.x = XServer(*SCREEN)
        self.addCleanup(self.x.stop)
        self.x.start_window_manager()
        self.config = tempfile.mkdtemp(prefix="glyphmill_config_")
        self.addCleanup(shutil.rmtree, self.config, True)

    def start(self):
        # No layout written: the settings say nothing of it, as a new user's.
        app = Glyphmill(self.x, BINARY, config_home=self.config, layout=None)
        self.addCleanup(app.kill)
        return app

    def client_size(self, app):
        g = app.win.get_geometry()
        return g.width, g.height

    def test_first_start_maximise_move_a_panel_and_restart(self):
        app = self.start()
        width, height = self.client_size(app)
        self.assertEqual((width, height), (SCREEN[0] * 3 // 4, SCREEN[1] * 3 // 4))
        x, y, _, _ = app.geometry()
        # Centred: the frame's title bar makes the top a little lower than the bottom's gap.
        self.assertLessEqual(abs(x - (SCREEN[0] - width) // 2), 8)
        self.assertLessEqual(abs(y + height // 2 - SCREEN[1] // 2), 40)

        app.ask_wm_state(True, *sorted(MAXIMISED))
        app.wait_wm_states(MAXIMISED)
        self.assertEqual(self.client_size(app)[0], SCREEN[0])
        app.move(*PARKED)  # the tool bars' empty middle: off the canvas, whose rulers mark the pointer
        app.settle()
        app.expect_image("panels_maximised", app.shot())

        # The Brush panel's title bar dragged to the left edge of the middle.
        shot = app.shot()
        title = self.find_title(shot, "Brush")
        left = (60, SCREEN[1] // 2)
        steps = [title] + [(title[0] + (left[0] - title[0]) * i // 20, title[1] + (left[1] - title[1]) * i // 20)
                           for i in range(1, 21)]
        app.move(*steps[0])
        time.sleep(0.1)
        app.press(1)
        for p in steps[1:]:
            time.sleep(0.05)
            app.move(*p)
        time.sleep(0.3)
        app.release(1)
        app.move(*PARKED)
        app.settle()
        moved = app.shot()
        self.assertNotEqual(moved.differing(shot), 0, "the panel moved")
        app.expect_image("panels_moved", moved)
        app.close()
        self.assertEqual(app.wait_exit(), 0)

        app = self.start()
        app.wait_wm_states(MAXIMISED)
        app.move(*PARKED)
        app.settle()
        app.expect_image("panels_moved", app.shot())
        app.close()
        self.assertEqual(app.wait_exit(), 0)

    def find_title(self, shot, name):
        """A point on the title bar of a panel of the right-hand column: the
        titles are the rows where the panels' close buttons stand, dark marks
        a few pixels in from the window's right edge, top to bottom."""
        x = shot.width - 8
        light = sum(shot.pixel(x, 2))
        rows = []
        y = 0
        while y < shot.height - 40:  # above the status bar and its version
            if sum(shot.pixel(x, y)) < light - 150:
                rows.append(y)
                y += 30  # past this button
            else:
                y += 1
        order = ["Colours", "Characters", "Brush", "Dimensions"]
        self.assertEqual(len(rows), len(order), "a close button for each panel")
        return shot.width - 200, rows[order.index(name)]


class ClassicSwitch(unittest.TestCase):
    """View > Classic Layout on the seed's 1024 x 768 screen gives the seed's
    window, the same to the pixel as a start in the classic layout."""

    def setUp(self):
        self.x = XServer()
        self.addCleanup(self.x.stop)
        self.config = tempfile.mkdtemp(prefix="glyphmill_config_")
        self.addCleanup(shutil.rmtree, self.config, True)

    def start(self, layout):
        app = Glyphmill(self.x, BINARY, config_home=self.config, layout=layout)
        self.addCleanup(app.kill)
        return app

    def test_view_classic_layout_gives_the_seeds_window_and_is_kept(self):
        app = self.start(None)
        _, _, w, h = app.geometry()
        self.assertEqual((w, h + MENU_BAR_HEIGHT), (1024 * 3 // 4, 768 * 3 // 4))
        # The keyboard to the window: a click on the status bar's bare middle.
        app.click(w * 3 // 4, h - 8)
        app.key("v", ("Alt_L",))
        app.wait_popup()
        app.key("Up")  # the menu's last item
        app.key("Return")
        app.popups_gone()
        deadline = time.time() + 10
        while time.time() < deadline and app.geometry()[2:] != WINDOW:
            time.sleep(0.05)
        self.assertEqual(app.geometry()[2:], WINDOW)
        app.move(*AWAY)
        app.settle()
        app.expect_image("window_start", app.shot())
        app.close()
        self.assertEqual(app.wait_exit(), 0)

        # Kept: the next start is classic with nothing written by the journey.
        app = self.start(None)
        self.assertEqual(app.geometry()[2:], WINDOW)
        app.move(*AWAY)
        app.settle()
        app.expect_image("window_start", app.shot())
        app.close()
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
