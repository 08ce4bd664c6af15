"""Where things are in the main window, in window-relative pixels, and the
clicks a user makes on them."""

import os
import re

# The window's start layout is read from the header the window lays itself
# out by, so that a control moved there moves the clicks on it too.
_START_LAYOUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "window", "StartLayout.h")


def read_start_layout(path=_START_LAYOUT):
    """The header's constants by name: a QRect as (x, y, width, height), a
    QSize as (width, height), an int as itself, an array as a list."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    layout = {}
    for kind, name, array, init in re.findall(
            r"inline constexpr (QRect|QSize|int) (k\w+)(\[\d+\])?\s*=?\s*([^;]*);", text):
        numbers = [int(n) for n in re.findall(r"-?\d+", init)]
        if array:
            layout[name] = [tuple(numbers[i:i + 4]) for i in range(0, len(numbers), 4)]
        elif kind == "int":
            layout[name] = numbers[0]
        else:
            layout[name] = tuple(numbers)
    return layout


LAYOUT = read_start_layout()
WINDOW = LAYOUT["kWindow"]  # below the menu bar
MENU_BAR_HEIGHT = LAYOUT["kMenuBarHeight"]
PAGES = LAYOUT["kPages"]


def on_page(rect):
    """A rectangle of a page, in the window."""
    x, y, w, h = rect
    return PAGES[0] + x, PAGES[1] + y, w, h


def within(rect, inner):
    """A rectangle given within another, in the other's terms."""
    return rect[0] + inner[0], rect[1] + inner[1], inner[2], inner[3]


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


# The canvas frame's top-left corner; cells are 6 by 12 pixels. The scroll
# bars, 17 pixels across, lie over the pane's last column and row.
CANVAS_PANE = on_page(LAYOUT["kCanvasPane"])
CANVAS = CANVAS_PANE[:2]
CANVAS_VIEW = CANVAS_PANE[:2] + (CANVAS_PANE[2] - 16, CANVAS_PANE[3] - 16)  # the frame, as much of the canvas as shows

# The position readout under the canvas, which follows the pointer's cell.
POS_LABEL = on_page(LAYOUT["kPosition"])
# The form of the picture's file, at the right end of the readout's line.
FORM_LABEL = on_page(LAYOUT["kForm"])

TAB = {name: (PAGES[0] + x, PAGES[1] + 12) for name, x in (("Editor", 28), ("Source", 86), ("About", 144))}
TAB_STRIP = PAGES[:2] + (200, 24)

# The file bar's buttons, 25 pixels apart.
_FILE_BAR = LAYOUT["kFileBar"]
FILE_BUTTON = {key: (_FILE_BAR[0] + _FILE_BAR[2] // 2, _FILE_BAR[1] + 12 + 25 * i)
               for i, key in enumerate(("new", "open", "save", "undo", "redo", "export", "zoom_in", "zoom_out"))}
# The tools' buttons, by their middles down the tool strip.
_TOOL_STRIP = on_page(LAYOUT["kToolStrip"])
BRUSH_BUTTON = {name: (_TOOL_STRIP[0] + _TOOL_STRIP[2] // 2, _TOOL_STRIP[1] + y)
                for name, y in (("Point", 58), ("Square", 83), ("Circle", 108), ("Picker", 139), ("Line", 170),
                                ("Box", 195), ("Fill", 220), ("Select", 245), ("Text", 270), ("Style", 295),
                                ("TextArt", 320))}
# The strip's last place at the window's opening size: a button whose menu
# offers the tools with no room, in their order.
MORE_BUTTON = (_TOOL_STRIP[0] + _TOOL_STRIP[2] // 2, _TOOL_STRIP[1] + 341)
MORE_TOOLS = ["Eraser", "Shade", "Half block"]

# The colour bar above the slots: two rows of eight swatches.
COLOUR_BAR = on_page(LAYOUT["kColourBar"])


def colour_swatch(colour):
    """The middle of a colour's swatch on the colour bar."""
    w, h = COLOUR_BAR[2] // 8, COLOUR_BAR[3] // 2
    return COLOUR_BAR[0] + (colour % 8) * w + w // 2, COLOUR_BAR[1] + (colour // 8) * h + h // 2


def half_of(row, col, lower):
    """A point in the upper or lower half of canvas cell (row, col)."""
    x, y = cell(row, col)
    return x, y + (3 if lower else -3)


SLOT_BOX = {1: centre(on_page(LAYOUT["kSlotBox"][0])), 2: centre(on_page(LAYOUT["kSlotBox"][1]))}
# The brushes' options beside the slots: the ramp, the size and the gradient's
# way, each 20 high and 2 apart.
_BRUSH_BAR = on_page(LAYOUT["kBrushBar"])
RAMP_BOX, SIZE_BOX, GRADIENT_BOX = (centre(within(_BRUSH_BAR, (0, 22 * i, _BRUSH_BAR[2], 20))) for i in range(3))
# Both slots: captions, boxes, code labels, and a pixel past them each way.
_SLOT_PARTS = [on_page(r) for key in ("kSlotCaption", "kSlotBox", "kSlotCode") for r in LAYOUT[key]]
_SLOT_LEFT = min(r[0] for r in _SLOT_PARTS)
_SLOT_TOP = min(r[1] for r in _SLOT_PARTS)
SLOTS = (_SLOT_LEFT, _SLOT_TOP, max(r[0] + r[2] for r in _SLOT_PARTS) - _SLOT_LEFT + 1,
         max(r[1] + r[3] for r in _SLOT_PARTS) - _SLOT_TOP + 1)

# "All" in the palette: items run down 13 rows, then on into the next column,
# inside the list's one-pixel frame.
_PALETTE_LIST = within(on_page(LAYOUT["kPalette"]), LAYOUT["kPaletteList"])
PALETTE_FIRST = (_PALETTE_LIST[0] + 1, _PALETTE_LIST[1] + 1)
PALETTE_ITEM = (10, 12)
PALETTE_ROWS = 13

DIMENSIONS = on_page(LAYOUT["kDimensions"])
ROWS_BOX = centre(within(DIMENSIONS, LAYOUT["kRowsEdit"]))
COLS_BOX = centre(within(DIMENSIONS, LAYOUT["kColumnsEdit"]))
DIM_CANCEL = centre(within(DIMENSIONS, LAYOUT["kCancelDimensions"]))
DIM_SET = centre(within(DIMENSIONS, LAYOUT["kSetDimensions"]))

# A click in a scroll bar's track, past its thumb, pages by a tenth of the
# canvas: 5 rows down, 8 columns right on the 50 by 80 canvas.
VBAR_TRACK = (CANVAS_VIEW[0] + CANVAS_VIEW[2] - 1 + 8, CANVAS_VIEW[1] + 260)
HBAR_TRACK = (CANVAS_VIEW[0] + 250, CANVAS_VIEW[1] + CANVAS_VIEW[3] - 1 + 8)

# A place inside the Source page's text.
SOURCE_BOX = within(on_page(LAYOUT["kSourceEdit"]), (260, 160, 0, 0))[:2]
ABOUT_PANEL = on_page(LAYOUT["kRoll"])

# In the open and save dialogs, relative to the dialog: the "File name:"
# label, where a click gives the dialog the keyboard and changes nothing.
DIALOG_NAME_LABEL = (40, 358)

# A place on no control, where the pointer raises no tooltip: near the
# window's bottom right corner.
AWAY = (WINDOW[0] - 6, WINDOW[1] - 7)

def cell(row, col):
    """Centre of canvas cell (row, col) while the view shows the top-left corner."""
    return CANVAS[0] + (col - 1) * 6 + 3, CANVAS[1] + (row - 1) * 12 + 6


# The zoom readout beside the position readout.
ZOOM_LABEL = on_page(LAYOUT["kZoom"])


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
