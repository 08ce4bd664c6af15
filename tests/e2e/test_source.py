"""A file opened, edited on the Source page, and the way back to the Editor
page answered Yes, No and Cancel."""

import unittest

from common import Journey
from places import CANVAS_VIEW, SOURCE_BOX, TAB_STRIP

PICTURE = b"+--+\r\n|AB|\r\n+--+"
EDITED = PICTURE + b"\r\n#CD#"


class SourcePage(Journey):
    def open_and_edit(self):
        ed, app = self.ed, self.app
        ed.open(self.write("box.txt", PICTURE + b"\r\n"))
        app.expect_image("source_opened", ed.look(CANVAS_VIEW))
        ed.tab("Source")
        app.click(*SOURCE_BOX)
        app.key("End", ("Control_L",))
        app.type("\n#CD#")
        ed.tab("Editor")

    def test_yes_rebuilds_the_canvas_from_the_edit(self):
        self.open_and_edit()
        self.app.answer("Glyphmill", "yes")
        self.app.expect_image("source_yes", self.ed.look(CANVAS_VIEW))
        self.ed.save(self.path("out.txt"))
        self.assertEqual(self.read("out.txt"), EDITED + b"\r\n")
        self.close_cleanly()

    def test_no_keeps_the_canvas_and_the_source_page_renders_it_again(self):
        self.open_and_edit()
        self.app.answer("Glyphmill", "no")
        self.app.expect_image("source_opened", self.ed.look(CANVAS_VIEW))
        self.ed.tab("Source")
        self.ed.save(self.path("out.txt"))
        self.assertEqual(self.read("out.txt"), PICTURE + b"\r\n")
        self.close_cleanly()

    def test_cancel_goes_back_to_the_edit_which_a_save_takes_into_the_picture(self):
        ed, app = self.ed, self.app
        self.open_and_edit()
        app.answer("Glyphmill", "cancel")
        app.expect_image("tabs_source", ed.look(TAB_STRIP))
        # On the Source page a save writes the text box as it stands, and the
        # picture becomes what was saved: back on the Editor page nothing is asked.
        ed.save(self.path("out.txt"))
        self.assertEqual(self.read("out.txt"), EDITED + b"\r\n")
        ed.tab("Editor")
        self.assertNotIn("Glyphmill", app.top_titles())
        app.expect_image("source_yes", ed.look(CANVAS_VIEW))
        self.close_cleanly()

    def test_shift_enter_breaks_the_line_as_enter_does(self):
        ed, app = self.ed, self.app
        ed.tab("Source")
        app.click(*SOURCE_BOX)
        app.select_all_and_type("XY")
        app.key("Return", ("Shift_L",))
        app.type("Z")
        ed.tab("Editor")
        app.answer("Glyphmill", "yes")
        ed.save(self.path("out.txt"))
        self.assertEqual(self.read("out.txt"), b"XY\r\nZ \r\n")
        self.close_cleanly()


if __name__ == "__main__":
    unittest.main()
