"""Painting in colour: a plain picture made coloured with Image > Colours,
colours chosen on the colour bar, a brush and the half-block brush."""

import unittest

from common import Journey
from places import CANVAS_VIEW, COLOUR_BAR, POS_LABEL, cell, colour_swatch, half_of

YELLOW, BLUE, LIGHT_RED, GREEN = 14, 1, 12, 2


class ColourPainting(Journey):
    def test_colours_the_bar_a_brush_and_half_blocks(self):
        ed, app = self.ed, self.app
        app.focus()
        app.key("i", ("Alt_L",))
        app.wait_popup()
        app.key("Return")  # Colours, the menu's first item
        app.popups_gone()
        app.settle()
        app.click(*colour_swatch(YELLOW))
        app.click(*colour_swatch(BLUE), button=3)
        app.settle()
        app.expect_image("colour_bar_chosen", ed.look(COLOUR_BAR))
        # The point brush lays the full block, yellow on blue. Rows 1 and 2
        # stay bare: the half-block brush's panel shows over them.
        ed.paint([(4, 2), (4, 12)])
        ed.brush("Half block")
        # A row of yellow tops, a row of blue bottoms under them in the same
        # cells, then light red tops over green bottoms.
        app.drag([half_of(6, 2, False), half_of(6, 12, False)], 1, echo=POS_LABEL)
        app.drag([half_of(6, 2, True), half_of(6, 12, True)], 3, echo=POS_LABEL)
        app.click(*colour_swatch(LIGHT_RED))
        app.click(*colour_swatch(GREEN), button=3)
        app.drag([half_of(8, 2, True), half_of(8, 12, True)], 3, echo=POS_LABEL)
        app.drag([half_of(8, 4, False), half_of(8, 10, False)], 1, echo=POS_LABEL)
        # A diagonal stroke down through the pixels of three cells.
        app.drag([half_of(10, 2, False), half_of(12, 4, True)], 1, echo=POS_LABEL)
        app.expect_image("colour_painted", ed.look(CANVAS_VIEW))
        self.close_cleanly()


if __name__ == "__main__":
    unittest.main()
