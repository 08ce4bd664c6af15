"""A picture drawn and saved in the window, then exported by the command in
the IBM VGA 9 x 16 font, light grey on black: each cell 9 by 16 pixels, the
blocks joined across the ninth column, and a bad font refused."""

import os
import subprocess
import unittest

from common import BINARY, FULL_BLOCK, Journey, blank, text_form
from harness import read_png_colours

GREY, BLACK = b"\xaa\xaa\xaa", b"\x00\x00\x00"


class ExportInAFont(Journey):
    def export(self, *args):
        return subprocess.run([BINARY, "--export-png", *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=60)

    def test_saved_picture_exported_in_vga9_grey_on_black(self):
        ed, app = self.ed, self.app
        # Two blocks side by side on the first row, one below the second.
        ed.paint([(1, 1), (1, 2)])
        ed.paint([(2, 2)])
        ed.dimensions("3", "4")
        app.answer("Glyphmill", "yes")
        ed.save(self.path("blocks.txt"))
        expected = blank(3, 4)
        expected[0][0] = expected[0][1] = expected[1][1] = FULL_BLOCK
        self.assertEqual(self.read("blocks.txt"), text_form(expected))
        self.close_cleanly()

        done = self.export(self.path("blocks.txt"), self.path("blocks.png"), "--font", "vga9",
                           "--colors", "grey-on-black")
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b"", b""))
        width, height, rgb, colours = read_png_colours(self.path("blocks.png"))
        self.assertEqual((width, height, colours), (4 * 9, 3 * 16, 2))

        def at(x, y):
            return rgb[(y * width + x) * 3:(y * width + x) * 3 + 3]

        # A block fills its whole cell, the ninth column too, so the two on
        # the first row are one solid band 18 pixels wide; the rest is black.
        for y in range(height):
            for x in range(width):
                inked = (y < 16 and x < 18) or (16 <= y < 32 and 9 <= x < 18)
                self.assertEqual(at(x, y), GREY if inked else BLACK, (x, y))

        # Twice the size: each pixel doubled.
        done = self.export(self.path("blocks.txt"), self.path("big.png"), "--font=vga9", "--colors=grey-on-black",
                           "--scale", "2")
        self.assertEqual(done.returncode, 0, done.stderr)
        big_width, big_height, big, _ = read_png_colours(self.path("big.png"))
        self.assertEqual((big_width, big_height), (2 * width, 2 * height))
        for y in range(big_height):
            for x in range(big_width):
                self.assertEqual(big[(y * big_width + x) * 3:(y * big_width + x) * 3 + 3], at(x // 2, y // 2), (x, y))

        # A font the program does not have: refused in one line, nothing written.
        done = self.export(self.path("blocks.txt"), self.path("bad.png"), "--font", "vga10")
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr, b'glyphmill: --font is terminus, vga8 or vga9, not "vga10".\n')
        self.assertFalse(os.path.exists(self.path("bad.png")))


if __name__ == "__main__":
    unittest.main()
