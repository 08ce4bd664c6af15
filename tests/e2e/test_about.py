"""The About roll: entered, left while it plays on, entered again, and the
window closed while it plays."""

import unittest

from common import FULL_BLOCK, Journey, blank, text_form
from places import ABOUT_PANEL, CANVAS_VIEW, TAB_STRIP


def black(shot):
    return not any(shot.rgb)


def halves(shot):
    half = shot.height // 2
    return shot.crop(0, 0, shot.width, half), shot.crop(0, half, shot.width, shot.height - half)


class AboutRoll(Journey):
    def wait_roll(self, what, condition):
        return self.app.wait_shot(ABOUT_PANEL, condition, what)

    def test_entered_left_entered_again_and_closed_mid_roll(self):
        ed, app = self.ed, self.app
        app.moving.append(ABOUT_PANEL)
        ed.paint([(2, 2)])
        ed.tab("About")
        # The roll comes up from the bottom of the panel and passes its middle.
        self.wait_roll("the roll's top in the upper half", lambda s: not black(halves(s)[0]))

        # Back on the Editor page nothing was edited on the Source page, so
        # nothing is asked and the drawing is as it was.
        ed.tab("Editor")
        app.expect_image("tabs_editor", ed.look(TAB_STRIP))
        app.expect_image("about_back_kept", ed.look(CANVAS_VIEW))
        # The roll goes on out of sight; the canvas still takes strokes.
        ed.paint([(1, 1)])
        app.expect_image("about_back_painted", ed.look(CANVAS_VIEW))
        ed.save(self.path("one.txt"))
        expected = blank(50, 80)
        expected[0][0] = expected[1][1] = FULL_BLOCK
        self.assertEqual(self.read("one.txt"), text_form(expected))

        ed.tab("About")
        app.expect_image("tabs_about", ed.look(TAB_STRIP))
        # A new roll starts over from the bottom of a cleared panel...
        start = self.wait_roll("a new roll in the lower half only",
                               lambda s: black(halves(s)[0]) and not black(halves(s)[1]))
        # ...and moves.
        self.wait_roll("the new roll moving", lambda s: s.differing(start) > 0)
        app.close()
        # A full roll takes about 8 s; the close must not wait for it.
        self.assertEqual(app.wait_exit(timeout=4), 0)


if __name__ == "__main__":
    unittest.main()
