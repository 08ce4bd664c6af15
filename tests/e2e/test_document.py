"""The picture as a document in the real program: Ctrl+S to the opened file,
the title and its mark, the question on closing with unsaved work, a file
given on the command line, a dropped file, work restored after the
program was killed, and the file as another program changes or removes it."""

import glob
import os
import time
import unittest

from common import BINARY, FULL_BLOCK, Journey, blank, text_form
from harness import E2EError, Glyphmill
from places import ABOUT_PANEL, CANVAS_VIEW, SOURCE_BOX


class Document(Journey):
    def no_window(self, title):
        self.app.settle()
        self.assertNotIn(title, self.app.top_titles())

    def test_ctrl_s_saves_to_the_opened_file_without_a_dialog(self):
        ed, app = self.ed, self.app
        target = self.write("pic.txt", b"ab\r\n")
        ed.open(target)
        app.wait_title("pic.txt - Glyphmill")
        ed.paint([(1, 1)])
        app.key("s", ("Control_L",))
        self.no_window("Save File")
        self.assertEqual(self.read("pic.txt"), bytes([FULL_BLOCK]) + b"b\r\n")
        app.wait_title("pic.txt - Glyphmill")
        self.close_cleanly()

    def test_the_title_and_its_mark_through_change_save_and_undo(self):
        ed, app = self.ed, self.app
        app.wait_title("Glyphmill")
        ed.paint([(1, 1)])
        app.wait_title("Untitled* - Glyphmill")
        ed.save(self.path("drawn.txt"))
        app.wait_title("drawn.txt - Glyphmill")
        ed.paint([(2, 2)])
        app.wait_title("drawn.txt* - Glyphmill")
        app.key("z", ("Control_L",))
        app.wait_title("drawn.txt - Glyphmill")
        app.key("z", ("Control_L",))
        app.wait_title("drawn.txt* - Glyphmill")
        self.close_cleanly()

    def close_with_unsaved_work(self):
        ed, app = self.ed, self.app
        target = self.write("pic.txt", b"old\r\n")
        ed.open(target)
        ed.paint([(1, 1)])
        app.close()
        return target

    def test_close_asks_and_save_saves_then_ends(self):
        self.close_with_unsaved_work()
        self.app.expect_image("question_save_changes", self.app.message("Glyphmill"))
        self.app.key("s", ("Alt_L",))
        self.assertEqual(self.app.wait_exit(), 0)
        self.assertEqual(self.read("pic.txt"), bytes([FULL_BLOCK]) + b"ld\r\n")

    def test_close_asks_and_discard_ends_leaving_the_file(self):
        self.close_with_unsaved_work()
        box = self.app.wait_window("Glyphmill")
        self.app.wait_focus(box)
        self.app.key("d", ("Alt_L",))
        self.assertEqual(self.app.wait_exit(), 0)
        self.assertEqual(self.read("pic.txt"), b"old\r\n")

    def test_close_asks_and_cancel_keeps_the_window_and_the_work(self):
        ed, app = self.ed, self.app
        self.close_with_unsaved_work()
        app.answer("Glyphmill", "cancel")
        app.check_running()
        app.wait_title("pic.txt* - Glyphmill")
        app.expect_image("close_cancelled_canvas", ed.look(CANVAS_VIEW))
        self.assertEqual(self.read("pic.txt"), b"old\r\n")
        self.close_cleanly()

    def test_close_during_the_roll_cancel_keeps_it_playing(self):
        ed, app = self.ed, self.app
        app.moving.append(ABOUT_PANEL)
        ed.paint([(1, 1)])
        ed.tab("About")
        app.wait_shot(ABOUT_PANEL, lambda s: any(s.rgb), "the roll")
        app.close()
        app.answer("Glyphmill", "cancel")
        # The roll goes on, and the program with it.
        before = app.shot().crop(*ABOUT_PANEL)
        app.wait_shot(ABOUT_PANEL, lambda s: s.differing(before) > 0, "the roll moving after Cancel")
        self.close_cleanly()

    def test_a_file_on_the_command_line_opens_at_start(self):
        self.app.kill()
        target = self.write("start.txt", bytes([FULL_BLOCK]) * 3 + b"\r\n" + b"xyz\r\n")
        self.app = Glyphmill(self.x, BINARY, args=[target], title="start.txt - Glyphmill")
        self.addCleanup(self.app.kill)
        self.ed.app = self.app
        self.app.expect_image("started_with_file", self.ed.look(CANVAS_VIEW))
        self.close_cleanly()

    def test_a_file_on_the_command_line_that_cannot_open_says_so(self):
        self.app.kill()
        # A path of its own, so the message reads the same on every run.
        missing = "/no-such-folder/missing.txt"
        self.app = Glyphmill(self.x, BINARY, args=[missing])
        self.addCleanup(self.app.kill)
        self.ed.app = self.app
        self.app.expect_image("start_missing_file", self.app.message("Glyphmill"))
        self.app.answer("Glyphmill", "ok")
        self.app.wait_title("Glyphmill")
        self.app.expect_image("started_blank", self.ed.look(CANVAS_VIEW))
        self.close_cleanly()

    def test_a_dropped_file_opens_after_the_question(self):
        ed, app = self.ed, self.app
        target = self.write("dropped.txt", b"drop\r\n")
        ed.paint([(1, 1)])
        self.assertTrue(app.drop_file(target, *CANVAS_VIEW[:2]))
        app.answer("Glyphmill", "discard")
        app.wait_title("dropped.txt - Glyphmill")
        # On the Source page too the window takes the file.
        self.write("second.txt", b"2nd\r\n")
        ed.tab("Source")
        self.assertTrue(app.drop_file(self.path("second.txt"), *SOURCE_BOX))
        app.wait_title("second.txt - Glyphmill")
        app.key("s", ("Control_L", "Shift_L"))
        app.choose_file("Save File", self.path("again.txt"))
        self.assertEqual(self.read("again.txt"), b"2nd\r\n")
        self.close_cleanly()

    def test_work_is_restored_after_the_program_is_killed(self):
        ed, app = self.ed, self.app
        data = self.path("data")
        os.mkdir(data)
        app.kill()
        self.app = app = Glyphmill(self.x, BINARY, data_home=data)
        self.addCleanup(app.kill)
        ed.app = app
        ed.paint([(1, 1), (1, 2), (1, 3)])
        copies = os.path.join(data, "Glyphmill", "recovery", "*.recovery")
        deadline = time.time() + 15
        while not glob.glob(copies):
            if time.time() > deadline:
                raise E2EError("no copy of the unsaved work was written")
            time.sleep(0.1)
        app.kill()
        self.app = app = Glyphmill(self.x, BINARY, data_home=data)
        self.addCleanup(app.kill)
        ed.app = app
        app.expect_image("question_restore", app.message("Glyphmill"))
        app.answer("Glyphmill", "yes")
        app.wait_title("Untitled* - Glyphmill")
        ed.save(self.path("restored.txt"))
        rows = blank(50, 80)
        rows[0][0:3] = bytes([FULL_BLOCK]) * 3
        self.assertEqual(self.read("restored.txt"), text_form(rows))
        self.assertEqual(glob.glob(copies), [])
        self.close_cleanly()

    def test_a_change_while_the_open_dialog_is_up_stays_with_its_own_file(self):
        ed, app = self.ed, self.app
        a = self.write("a.txt", b"aa\r\n")
        b = self.write("b.txt", b"bb\r\n")
        ed.open(a)
        app.wait_title("a.txt - Glyphmill")
        ed.file("open")
        dialog = app.wait_window("Open File")
        app.wait_focus(dialog)
        # Another program writes a.txt while the dialog is up; the follower
        # sees it, and the change waits for the dialog.
        self.write("a.txt", b"NEW\r\n")
        time.sleep(1)
        app.type(b)
        app.key("Return")
        app.window_gone(dialog)
        app.settle()
        time.sleep(0.5)
        app.settle()
        app.wait_title("b.txt - Glyphmill")
        app.focus()
        app.key("s", ("Control_L",))
        app.settle()
        self.assertEqual(self.read("b.txt"), b"bb\r\n")
        # Undone, a.txt comes back changed since it was read: unsaved, and asked about.
        app.key("z", ("Control_L",))
        app.wait_title("a.txt* - Glyphmill")
        box = app.wait_window("Glyphmill", exclude=[app.win])
        app.wait_focus(box)
        app.key("r", ("Alt_L",))
        app.window_gone(box)
        app.wait_title("a.txt - Glyphmill")
        app.focus()
        app.key("s", ("Control_L",))
        app.settle()
        self.assertEqual(self.read("a.txt"), b"NEW\r\n")
        self.close_cleanly()

    def test_a_file_removed_on_disk_is_unsaved_work_saved_at_the_close(self):
        app = self.app
        target = self.write("pic.txt", b"ab\r\n")
        self.ed.open(target)
        app.wait_title("pic.txt - Glyphmill")
        os.remove(target)
        app.wait_title("pic.txt* - Glyphmill")
        app.close()
        box = app.wait_window("Glyphmill", exclude=[app.win])
        app.wait_focus(box)
        app.key("s", ("Alt_L",))
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(self.read("pic.txt"), b"ab\r\n")


if __name__ == "__main__":
    unittest.main()
