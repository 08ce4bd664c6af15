"""Where things are in the main window, in window-relative pixels, and the
clicks a user makes on them."""

import os

# The canvas frame's top-left corner; cells are 6 by 12 pixels.
CANVAS = (80, 40)
CANVAS_VIEW = (80, 40, 289, 329)  # the frame, as much of the canvas as shows

# The position readout under the canvas, which follows the pointer's cell.
POS_LABEL = (80, 384, 142, 17)
# The form of the picture's file, at the right end of the readout's line.
FORM_LABEL = (222, 384, 92, 17)

TAB = {"Editor": (60, 20), "Source": (118, 20), "About": (176, 20)}
TAB_STRIP = (32, 8, 200, 24)

FILE_BUTTON = {"new": (12, 20), "open": (12, 45), "save": (12, 70), "undo": (12, 95), "redo": (12, 120)}
BRUSH_BUTTON = {"Point": (56, 98), "Square": (56, 123), "Circle": (56, 148), "Picker": (56, 179),
                "Line": (56, 210), "Box": (56, 235), "Fill": (56, 260), "Select": (56, 285), "Text": (56, 310),
                "Style": (56, 335), "TextArt": (56, 360)}
# The strip's last place at the window's opening size: a button whose menu
# offers the tools with no room, in their order.
MORE_BUTTON = (56, 381)
MORE_TOOLS = ["Eraser", "Shade"]
FILE_BUTTON.update({"export": (12, 145), "zoom_in": (12, 170), "zoom_out": (12, 195)})

SLOT_BOX = {1: (416, 72), 2: (472, 72)}
# The brushes' options beside the slots: the ramp, the size and the gradient's way.
RAMP_BOX = (552, 50)
SIZE_BOX = (552, 72)
GRADIENT_BOX = (552, 94)
SLOTS = (392, 40, 114, 66)  # both slots: captions, boxes, code labels

# "All" in the palette: items run down 13 rows, then on into the next column.
PALETTE_FIRST = (401, 145)
PALETTE_ITEM = (10, 12)
PALETTE_ROWS = 13

ROWS_BOX = (500, 361)
COLS_BOX = (500, 385)
DIM_CANCEL = (560, 360)
DIM_SET = (560, 384)
DIMENSIONS = (392, 336, 201, 65)

# A click in a scroll bar's track, past its thumb, pages by a tenth of the
# canvas: 5 rows down, 8 columns right on the 50 by 80 canvas.
VBAR_TRACK = (376, 300)
HBAR_TRACK = (330, 376)

SOURCE_BOX = (300, 200)
ABOUT_PANEL = (64, 48, 497, 337)

# In the open and save dialogs, relative to the dialog: the "File name:"
# label, where a click gives the dialog the keyboard and changes nothing.
DIALOG_NAME_LABEL = (40, 358)

# A place on no control, where the pointer raises no tooltip.
AWAY = (600, 410)


def cell(row, col):
    """Centre of canvas cell (row, col) while the view shows the top-left corner."""
    return CANVAS[0] + (col - 1) * 6 + 3, CANVAS[1] + (row - 1) * 12 + 6


# The zoom readout beside the position readout.
ZOOM_LABEL = (314, 384, 71, 17)


def zoomed_cell(row, col, percent):
    """Centre of canvas cell (row, col) at a zoom, while the view shows the top-left corner."""
    # Each side of the 6 by 12 cell rounds to the nearest pixel, halves up.
    cw, ch = max(1, (6 * percent + 50) // 100), max(1, (12 * percent + 50) // 100)
    return CANVAS[0] + (col - 1) * cw + cw // 2, CANVAS[1] + (row - 1) * ch + ch // 2


def palette_item(code):
    col, row = divmod(code, PALETTE_ROWS)
    return (PALETTE_FIRST[0] + col * PALETTE_ITEM[0] + PALETTE_ITEM[0] // 2,
            PALETTE_FIRST[1] + row * PALETTE_ITEM[1] + PALETTE_ITEM[1] // 2)


class Editor:
    """The clicks a user makes, on top of a running Glyphmill."""

    def __init__(self, app):
        self.app = app

    def tab(self, name):
        self.app.click(*TAB[name])

    def file(self, key):
        self.app.click(*FILE_BUTTON[key])

    def brush(self, name):
        if name in MORE_TOOLS:
            self.app.click(*MORE_BUTTON)
            self.app.wait_popup()
            for _ in range(MORE_TOOLS.index(name) + 1):
                self.app.key("Down")
            self.app.key("Return")
            self.app.popups_gone()
            self.app.settle()
            return
        self.app.click(*BRUSH_BUTTON[name])

    def slot_char(self, slot, code):
        """Makes the slot active and gives it a character from the palette."""
        self.app.click(*SLOT_BOX[slot])
        self.app.click(*palette_item(code))

    def paint(self, cells, button=1):
        self.app.drag([cell(r, c) for r, c in cells], button, echo=POS_LABEL)

    def dimensions(self, rows, cols):
        for box, text in ((ROWS_BOX, rows), (COLS_BOX, cols)):
            self.app.click(*box)
            self.app.key("a", ("Control_L",))
            self.app.key("BackSpace")
            self.app.type(text)
        self.app.click(*DIM_SET)

    def save(self, path):
        """Saves under path; the dialog asks only to replace a file that is there."""
        self.file("save")
        self.app.choose_file("Save File", path, "yes" if os.path.exists(path) else None)

    def open(self, path):
        self.file("open")
        self.app.choose_file("Open File", path)

    def back_to(self, dialog):
        """With no window manager nothing hands the keyboard back to the dialog
        once its question is answered: the user clicks on it."""
        self.app.click(*DIALOG_NAME_LABEL, w=dialog)
        self.app.wait_focus(dialog)

    def look(self, region):
        """A shot of one region, with the pointer off every control."""
        self.app.move(*AWAY)
        self.app.settle()
        return self.app.shot().crop(*region)
