"""Pictures out and in through the real dialogs: a UTF-8 file with LF line
ends opened as such, exported as a PNG that is the canvas pixel for pixel,
saved back in its own form; text from another program copied and saved
back as it was."""

import unittest

from common import Journey
from harness import read_png_colours
from places import AWAY, CANVAS, FILE_BUTTON, FORM_LABEL

# A box of single lines round a shade, in UTF-8 with LF line ends.
BOX_UTF8 = "┌────┐\n│░▒▓█│\n└────┘\n".encode("utf-8")


class Export(Journey):
    def test_utf8_opened_exported_as_the_canvas_and_saved_in_its_form(self):
        ed, app = self.ed, self.app
        ed.open(self.write("box.txt", BOX_UTF8))
        app.answer("Open File", "yes")
        app.expect_image("export_form_readout", ed.look(FORM_LABEL))

        # Ctrl+Shift+C: the picture as UTF-8 text on the clipboard, as any
        # other program asks for it; lines end with LF, the last one bare.
        app.click(*AWAY)
        app.wait_focus(app.win)
        app.key("c", ("Control_L", "Shift_L"))
        app.settle()
        self.assertEqual(app.clipboard_text(), BOX_UTF8[:-1])

        # The button: a name without an extension gets ".png", with no question for a new file.
        app.click(*FILE_BUTTON["export"])
        app.choose_file("Export Picture", self.path("box"))
        width, height, rgb, colours = read_png_colours(self.path("box.png"))
        self.assertEqual((width, height, colours), (6 * 6, 3 * 12, 2))
        # Black on white by default, inked where the canvas is.
        canvas = ed.look((CANVAS[0], CANVAS[1], width, height))
        self.assertEqual(set(zip(rgb[0::3], rgb[1::3], rgb[2::3])), {(0, 0, 0), (255, 255, 255)})
        ink = [rgb[3 * i] == 0 for i in range(width * height)]
        shown = [sum(canvas.pixel(i % width, i // width)) < 3 * 128 for i in range(width * height)]
        self.assertEqual(ink, shown)

        # Ctrl+E: the same picture, asked before replacing the file. With no
        # window manager the keyboard comes back to the window by a click.
        app.click(*AWAY)
        app.wait_focus(app.win)
        app.key("e", ("Control_L",))
        app.choose_file("Export Picture", self.path("box.png"), confirm="yes")
        self.assertEqual(read_png_colours(self.path("box.png"))[2], rgb)

        # Saved, the picture keeps the form it was opened in.
        ed.save(self.path("back.txt"))
        self.assertEqual(self.read("back.txt"), BOX_UTF8)
        self.close_cleanly()


    def test_text_from_another_program_opened_copied_and_saved_comes_back_as_it_was(self):
        # tree's output: rows of every length, one ending in a space.
        tree = ".\n├── src\n│   └── main.cpp \n└── README.md\n\n3 files\n".encode("utf-8")
        ed, app = self.ed, self.app
        ed.open(self.write("tree.txt", tree))
        app.answer("Open File", "yes")

        # Each row up to its last cell, as the other program wrote it.
        app.click(*AWAY)
        app.wait_focus(app.win)
        app.key("c", ("Control_L", "Shift_L"))
        app.settle()
        self.assertEqual(app.clipboard_text(), tree[:-1])

        ed.save(self.path("tree.txt"))
        self.assertEqual(self.read("tree.txt"), tree)
        self.close_cleanly()


if __name__ == "__main__":
    unittest.main()
