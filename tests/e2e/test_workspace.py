"""The window as a workspace on a real X server: it grows and goes full
screen, each menu opens by Alt, a recent file reopens, and a restart finds
the window, the zoom and the recent files as they were left."""

import os
import tempfile
import time
import shutil
import unittest

from common import Journey, BINARY
from harness import Glyphmill
from places import CANVAS, CANVAS_VIEW, WINDOW, ZOOM_LABEL

FULL_BLOCK = 219


def cell_centre(row, col):
    return CANVAS[0] + (col - 1) * 6 + 3, CANVAS[1] + (row - 1) * 12 + 6


def dark(shot, x, y):
    r, g, b = shot.pixel(x, y)
    return r + g + b < 200


class Workspace(Journey):
    def wide_picture(self):
        # A block in column 100 and row 40, beyond the seed's frame.
        rows = [b" " * 150 for _ in range(50)]
        rows[39] = b" " * 99 + bytes([FULL_BLOCK]) + b" " * 50
        return self.write("wide.txt", b"\r\n".join(rows) + b"\r\n")

    def test_the_grown_window_shows_more_of_the_picture(self):
        app, ed = self.app, self.ed
        ed.open(self.wide_picture())
        far = cell_centre(40, 100)
        self.assertGreater(far[0], WINDOW[0])
        app.resize(1000, 700)
        x, y, w, h = app.geometry()
        self.assertEqual((w, h), (1000, 700 - 22))
        self.assertTrue(dark(app.shot(), *far), "the block in column 100 shows in the grown frame")
        app.move(w - 2, h - 3)  # off every control
        app.settle()
        app.expect_image("workspace_grown", app.shot())
        self.close_cleanly()

    def test_view_font_shows_the_picture_in_ibm_vga_9_by_16(self):
        app, ed = self.app, self.ed
        # A double box with a shade inside and a row of the line codes C0 to DF,
        # whose ninth column repeats the eighth.
        rows = [bytes([201]) + bytes([205]) * 8 + bytes([187]),
                bytes([186]) + bytes([176, 177, 178, 219]) * 2 + bytes([186]),
                bytes([200]) + bytes([205]) * 8 + bytes([188]),
                bytes(range(0xC0, 0xE0))]
        ed.open(self.write("vga.txt", b"\r\n".join(rows) + b"\r\n"))
        app.focus()
        app.key("v", ("Alt_L",))
        app.wait_popup()
        app.key("f")
        app.key("Down")
        app.key("Down")
        app.key("Return")
        app.popups_gone()
        app.move(*AWAY_CORNER(app))
        app.settle()
        app.expect_image("canvas_vga9", ed.look(CANVAS_VIEW))
        self.close_cleanly()

    def test_help_keys_lists_the_keys_in_a_window_of_its_own(self):
        app = self.app
        app.focus()
        app.key("h", ("Alt_L",))
        app.wait_popup()
        app.key("Return")  # Keys, the menu's first item
        keys = app.wait_window("Keys - Glyphmill")
        app.wait_focus(keys)
        app.key("Escape")
        app.window_gone(keys)
        self.close_cleanly()

    def test_each_menu_opens_by_alt(self):
        app = self.app
        shots = {}
        app.focus()
        for letter in "fevth":
            app.key(letter, ("Alt_L",))
            menu = app.wait_popup()
            app.settle(w=menu)
            shots[letter] = app.shot(menu)
            app.key("Escape")
            app.popups_gone()
        app.expect_image("menu_file", shots["f"])
        app.expect_image("menu_edit", shots["e"])
        # Five different menus, not one shown five times.
        self.assertEqual(len({s.rgb for s in shots.values()}), 5)
        self.close_cleanly()


class Managed(unittest.TestCase):
    """With a window manager, as on a desktop: maximise and full screen."""

    def setUp(self):
        from harness import XServer
        self.x = XServer()
        self.addCleanup(self.x.stop)
        self.x.start_window_manager()
        self.app = Glyphmill(self.x, BINARY)
        self.addCleanup(self.app.kill)

    def wait_size(self, size):
        deadline = time.time() + 10
        while time.time() < deadline and self.app.geometry()[2:] != size:
            time.sleep(0.05)
        self.assertEqual(self.app.geometry()[2:], size)

    def test_maximised_the_window_fills_the_screen_and_f11_fills_all_of_it(self):
        app = self.app
        app.ask_wm_state(True, *sorted(Glyphmill.MAXIMISED))
        app.settle()
        _, _, w, h = app.geometry()
        # All the width, the height less the title bar.
        self.assertEqual(w, 1024)
        self.assertGreater(h, 600)
        app.ask_wm_state(False, *sorted(Glyphmill.MAXIMISED))
        self.wait_size(WINDOW)
        app.focus()
        app.key("F11")
        self.wait_size((1024, 768 - 22))
        app.key("F11")
        self.wait_size(WINDOW)
        app.close()
        self.assertEqual(app.wait_exit(), 0)


class Restart(unittest.TestCase):
    """Two runs of the program sharing one settings folder."""

    def setUp(self):
        from harness import XServer
        self.x = XServer()
        self.addCleanup(self.x.stop)
        self.config = tempfile.mkdtemp(prefix="glyphmill_config_")
        self.addCleanup(shutil.rmtree, self.config, True)
        self.folder = tempfile.mkdtemp(prefix="glyphmill_e2e_")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def start(self, *args, title="Glyphmill"):
        app = Glyphmill(self.x, BINARY, args=args, config_home=self.config, title=title)
        self.addCleanup(app.kill)
        return app

    def test_a_restart_finds_the_window_zoom_and_recent_files_as_left(self):
        picture = os.path.join(self.folder, "cat.txt")
        with open(picture, "wb") as f:
            f.write(b"cat\r\n")
        app = self.start(picture, title="cat.txt - Glyphmill")
        app.resize(900, 650)
        app.focus()
        app.key("plus", ("Control_L",))
        app.settle()
        zoom = app.shot().crop(*ZOOM_LABEL_AT(app))
        app.close()
        self.assertEqual(app.wait_exit(), 0)

        app = self.start()
        self.assertEqual(app.geometry()[2:], (900, 650 - 22))
        self.assertEqual(app.shot().crop(*ZOOM_LABEL_AT(app)).differing(zoom), 0)
        # File > Open Recent > 1 reopens the picture.
        app.focus()
        app.key("f", ("Alt_L",))
        app.wait_popup()
        app.key("r")
        app.key("1")
        app.wait_title("cat.txt - Glyphmill")
        app.close()
        self.assertEqual(app.wait_exit(), 0)


class RestartManaged(Restart):
    """Two runs with a window manager: full screen lasts for its run only."""

    def setUp(self):
        super().setUp()
        self.x.start_window_manager()

    def test_full_screen_is_not_kept_the_next_start_opens_as_before_it(self):
        maximised, full = Glyphmill.MAXIMISED, Glyphmill.FULL_SCREEN
        for was in (set(), maximised):
            app = self.start()
            if was:
                app.ask_wm_state(True, *sorted(maximised))
                app.wait_wm_states(was)
            app.focus()
            app.key("F11")
            app.wait_wm_states(full)
            app.close()
            self.assertEqual(app.wait_exit(), 0)

            app = self.start()
            app.wait_wm_states(was)
            _, _, w, h = app.geometry()
            self.assertNotEqual((w, h), (1024, 768 - 22))  # never the whole screen
            if not was:
                self.assertEqual((w, h), WINDOW)
            else:
                self.assertEqual(w, 1024)
                # Leaving full screen goes back to the maximised window.
                app.focus()
                app.key("F11")
                app.wait_wm_states(full)
                app.key("F11")
                app.wait_wm_states(maximised)
            app.close()
            self.assertEqual(app.wait_exit(), 0)


def AWAY_CORNER(app):
    """The body's bare bottom-right corner, off every control."""
    _, _, w, h = app.geometry()
    return w - 2, h - 3


def ZOOM_LABEL_AT(app):
    """The zoom readout's text, which keeps to the bottom right of the grown
    window (the scroll bar's edge above it, which differs, left out)."""
    _, _, w, h = app.geometry()
    x, y, width, height = ZOOM_LABEL
    return x + w - WINDOW[0], y + h - WINDOW[1] + 2, width, height - 2


if __name__ == "__main__":
    unittest.main()
