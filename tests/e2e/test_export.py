"""Pictures out and in through the real dialogs: a UTF-8 file with LF line
ends opened as such, exported as a PNG that is the canvas pixel for pixel,
saved back in its own form."""

import struct
import unittest
import zlib

from common import Journey
from places import AWAY, CANVAS, FILE_BUTTON, FORM_LABEL

# A box of single lines round a shade, in UTF-8 with LF line ends.
BOX_UTF8 = "┌────┐\n│░▒▓█│\n└────┘\n".encode("utf-8")


def read_indexed_png(path):
    """Width, height and RGB bytes of a non-interlaced palette PNG of 1 to 8 bits."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, palette = 8, b"", []
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert colour == 3 and interlace == 0, "not a plain palette PNG"
        elif kind == b"PLTE":
            palette = [body[i:i + 3] for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    prev, rgb = bytearray(stride), bytearray()
    for y in range(height):
        ftype, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 1] if i else 0
            b, c = prev[i], (prev[i - 1] if i else 0)
            if ftype == 1:
                line[i] = (line[i] + a) & 0xFF
            elif ftype == 2:
                line[i] = (line[i] + b) & 0xFF
            elif ftype == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 0xFF
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        for x in range(width):
            bit = x * depth
            index = (line[bit // 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1)
            rgb += palette[index]
        prev = line
    return width, height, len(palette), bytes(rgb)


class Export(Journey):
    def test_utf8_opened_exported_as_the_canvas_and_saved_in_its_form(self):
        ed, app = self.ed, self.app
        ed.open(self.write("box.txt", BOX_UTF8))
        app.answer("Open File", "yes")
        app.expect_image("export_form_readout", ed.look(FORM_LABEL))

        # The button: a name without an extension gets ".png"; the dialog asks to create it.
        app.click(*FILE_BUTTON["export"])
        app.choose_file("Export Picture", self.path("box"), confirm="yes")
        width, height, colours, rgb = read_indexed_png(self.path("box.png"))
        self.assertEqual((width, height, colours), (6 * 6, 3 * 12, 2))
        canvas = ed.look((CANVAS[0], CANVAS[1], width, height))
        self.assertEqual(canvas.differing(type(canvas)(width, height, rgb)), 0)

        # Ctrl+E: the same picture, asked before replacing the file. With no
        # window manager the keyboard comes back to the window by a click.
        app.click(*AWAY)
        app.wait_focus(app.win)
        app.key("e", ("Control_L",))
        app.choose_file("Export Picture", self.path("box.png"), confirm="yes")
        self.assertEqual(read_indexed_png(self.path("box.png"))[3], rgb)

        # Saved, the picture keeps the form it was opened in.
        ed.save(self.path("back.txt"))
        self.assertEqual(self.read("back.txt"), BOX_UTF8)
        self.close_cleanly()


if __name__ == "__main__":
    unittest.main()
