"""ANSI art opened in the window with its colours and its record's font:
the canvas shows what the PNG export draws of the same file, pixel for
pixel; a character painted over a coloured cell takes the pen's colours,
and the undo brings the picture back."""

import shutil
import subprocess
import unittest

from common import BINARY, FULL_BLOCK, Journey
from harness import Shot, read_png
from places import CANVAS, POS_LABEL

WIDTH, ROWS = 20, 4  # wider than the rows, so no row wraps
CELL_W, CELL_H = 8, 16  # IBM VGA 8 x 16, as the record names it


def sauce(width, rows, flags, font):
    """A SAUCE record for ANSI art of width by rows, behind the end-of-file mark."""
    record = (b"SAUCE00" + b"Colours".ljust(35) + b"Glyphmill".ljust(20) + b"".ljust(20) + b"20270101"
              + bytes(4) + bytes([1, 1]) + width.to_bytes(2, "little") + rows.to_bytes(2, "little")
              + bytes(4) + bytes([0, flags]) + font.ljust(22, b"\0"))
    assert len(record) == 128
    return b"\x1a" + record


def art():
    """Four rows of at most sixteen cells: every foreground, every background (bright
    ones with iCE colours), inverse, bright SGR 90-97, a cursor move and a tab."""
    rows = []
    rows.append(b"".join(b"\x1b[0;%s%dm\xdb" % (b"1;" if i >= 8 else b"", 30 + i % 8) for i in range(16)))
    rows.append(b"".join(b"\x1b[0;1;37;%dmA" % (40 + i) for i in range(8))
                + b"".join(b"\x1b[0;30;%dmB" % (100 + i) for i in range(8)))
    rows.append(b"\x1b[0;7;32mInv\x1b[27m" + b"".join(b"\x1b[%dm%c" % (90 + i, 0xB0 + i % 3) for i in range(8))
                + b"\x1b[0m\x1b[44m end")
    rows.append(b"\x1b[0;33m\x1b[3C\xc9\xcd\xbb\t\x1b[41;1mX\x1b[0m")
    return b"\r\n".join(rows) + b"\x1b[0m" + sauce(WIDTH, ROWS, 1, b"IBM VGA")


class ColouredArt(Journey):
    def setUp(self):
        super().setUp()
        self.app.kill()
        self.file = self.write("art.ans", art())
        from harness import Glyphmill
        self.app = Glyphmill(self.x, BINARY, args=[self.file], title="art.ans - Glyphmill")
        self.addCleanup(self.app.kill)
        self.ed.app = self.app

    def canvas_picture(self):
        return self.ed.look(CANVAS + (WIDTH * CELL_W, ROWS * CELL_H))

    def test_open_paint_undo_against_the_export(self):
        app, ed = self.app, self.ed
        done = subprocess.run([BINARY, "--export-png", self.file, self.path("art.png"), "--font", "vga8"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        exported = Shot(*read_png(self.path("art.png")))
        self.assertEqual((exported.width, exported.height), (WIDTH * CELL_W, ROWS * CELL_H))

        opened = self.canvas_picture()
        self.assertEqual(opened.differing(exported), 0)
        app.expect_image("colour_art_opened", opened)
        # Bright backgrounds under iCE colours, not blinking: the canvas holds still.
        app.settle()
        self.assertEqual(self.canvas_picture().differing(opened), 0)

        # A full block over the second row's first cell (white on black) in
        # the pen's colours, light grey on black at first.
        ed.slot_char(1, FULL_BLOCK)
        at = (CANVAS[0] + CELL_W // 2, CANVAS[1] + CELL_H + CELL_H // 2)
        app.drag([at], 1, echo=POS_LABEL)
        painted = self.canvas_picture()
        self.assertGreater(painted.differing(opened), 0)
        for x in range(CELL_W):
            for y in range(CELL_H, 2 * CELL_H):
                self.assertEqual(painted.pixel(x, y), (0xAA, 0xAA, 0xAA), (x, y))
        self.assertIn("*", app.title())

        self.control_keys("z")
        self.assertEqual(self.canvas_picture().differing(exported), 0)
        self.assertNotIn("*", app.title())
        self.close_cleanly()

    def export_png(self, path, out, *extra):
        done = subprocess.run([BINARY, "--export-png", path, out, "--font", "vga8", *extra],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        self.assertEqual((done.returncode, done.stderr), (0, b""), path)
        return Shot(*read_png(out))

    def test_painted_art_saved_as_each_form_reads_back_as_the_canvas(self):
        app, ed = self.app, self.ed
        ed.slot_char(1, FULL_BLOCK)
        app.drag([(CANVAS[0] + CELL_W // 2, CANVAS[1] + CELL_H + CELL_H // 2)], 1, echo=POS_LABEL)
        painted = self.canvas_picture()
        # Save writes ANSI over the art itself, with no question.
        self.control_keys("s")
        app.wait_title("art.ans - Glyphmill")
        self.assertEqual(app.top_titles().count("Save File"), 0)
        for name in ("art.ans", "saved.bin", "saved.xb"):
            path = self.path(name)
            if name != "art.ans":
                ed.save(path)
                app.wait_title(name + " - Glyphmill")
            with open(path, "rb") as f:
                self.assertTrue(f.read().endswith(b"IBM VGA" + bytes(15)), name + " ends with its record")
            self.assertEqual(self.export_png(path, self.path(name + ".png")).differing(painted), 0, name)
            # Its ANSI again by --convert: the same picture.
            again = self.path(name + ".again.ans")
            done = subprocess.run([BINARY, "--convert", path, again], stderr=subprocess.PIPE, timeout=60)
            self.assertEqual((done.returncode, done.stderr), (0, b""))
            self.assertEqual(self.export_png(again, again + ".png").differing(painted), 0, name)
        if shutil.which("ansilove"):
            # The scene's renderer draws the saved ANSI as Glyphmill does.
            drawn = self.path("ansilove.png")
            subprocess.run(["ansilove", "-q", "-S", "-o", drawn, self.path("art.ans")], check=True, timeout=60)
            theirs = Shot(*read_png(drawn))
            self.assertEqual((theirs.width, theirs.height), (painted.width, painted.height))
            # Cell for cell the same colours, and the same pixels but where
            # ansilove's font draws the glyph otherwise ("v" here).
            shaped = []
            for row in range(ROWS):
                for col in range(WIDTH):
                    ours = painted.crop(col * CELL_W, row * CELL_H, CELL_W, CELL_H)
                    other = theirs.crop(col * CELL_W, row * CELL_H, CELL_W, CELL_H)
                    if ours.differing(other) == 0:
                        continue
                    colours = [{cell.rgb[i:i + 3] for i in range(0, len(cell.rgb), 3)} for cell in (ours, other)]
                    self.assertEqual(colours[0], colours[1], (row + 1, col + 1))
                    shaped.append((row + 1, col + 1))
            self.assertEqual(shaped, [(3, 3)])
        self.close_cleanly()


if __name__ == "__main__":
    unittest.main()
