"""The real program where writes fail part way, as on a full disk (a file
size limit on the process): a save says why and keeps the old file, the
changed mark, the copy of the unsaved work and the question on closing; a
copy of the unsaved work that cannot be written is said once."""

import glob
import os
import stat
import time
import unittest

from common import BINARY, Journey
from harness import E2EError, Glyphmill

# 50 rows of 80 box lines as UTF-8 with LF: 12,050 bytes saved again, while
# the copy of the unsaved work holds the code page 437 text, about 4 KB.
UTF8_PICTURE = ("\u2500" * 80 + "\n").encode() * 50
LIMIT = 8192


class FullDisk(Journey):
    def restart(self, **kwargs):
        self.app.kill()
        self.app = Glyphmill(self.x, BINARY, **kwargs)
        self.addCleanup(self.app.kill)
        self.ed.app = self.app
        return self.app

    def wait_for(self, condition, what, timeout=15):
        deadline = time.time() + timeout
        while not condition():
            if time.time() > deadline:
                raise E2EError("no %s" % what)
            time.sleep(0.1)

    def test_a_save_that_runs_out_of_room_says_so_and_keeps_everything(self):
        data = self.path("data")
        os.mkdir(data)
        app, ed = self.restart(data_home=data, file_size_limit=LIMIT), self.ed
        target = self.write("pic.txt", UTF8_PICTURE)
        ed.open(target)
        app.answer("Open File", "yes")
        app.wait_title("pic.txt - Glyphmill")
        ed.paint([(1, 1)])
        copies = os.path.join(data, "Glyphmill", "recovery", "*.recovery")
        self.wait_for(lambda: glob.glob(copies), "copy of the unsaved work")
        app.key("s", ("Control_L",))
        app.message("Glyphmill")
        app.answer("Glyphmill", "ok")
        app.wait_title("pic.txt* - Glyphmill")
        self.assertEqual(self.read("pic.txt"), UTF8_PICTURE)
        self.assertEqual(sorted(os.listdir(self.folder)), ["data", "pic.txt"])
        self.assertEqual(len(glob.glob(copies)), 1)
        # The work is still unsaved: closing asks.
        self.close_cleanly()
        self.assertEqual(glob.glob(copies), [])

    def test_a_copy_of_the_unsaved_work_that_cannot_be_written_is_said_once(self):
        data = self.path("data")
        os.mkdir(data)
        # Where the copies' folder would be made, a plain file.
        with open(os.path.join(data, "Glyphmill"), "wb") as f:
            f.write(b"in the way")
        app, ed = self.restart(data_home=data), self.ed
        ed.paint([(1, 1)])
        app.message("Glyphmill")
        app.answer("Glyphmill", "ok")
        # Tried again at the next change, and not said again.
        ed.paint([(2, 2)])
        time.sleep(3)
        app.settle()
        app.wait_title("Untitled* - Glyphmill")
        self.assertNotIn("Glyphmill", app.top_titles())
        self.close_cleanly()

    def test_a_save_onto_a_pipe_is_refused_at_once_and_the_window_goes_on(self):
        app, ed = self.app, self.ed
        pipe = self.path("pipe")
        os.mkfifo(pipe)
        ed.paint([(1, 1)])
        ed.save(pipe)
        # Told at once; a window waiting for the pipe's reader would never say.
        app.message("Glyphmill")
        app.answer("Glyphmill", "ok")
        app.wait_title("Untitled* - Glyphmill")
        app.ping()
        self.assertTrue(stat.S_ISFIFO(os.lstat(pipe).st_mode))
        self.assertEqual(os.listdir(self.folder), ["pipe"])
        self.close_cleanly()

    def test_a_save_over_a_file_with_another_name_writes_both(self):
        app, ed = self.app, self.ed
        target = self.write("pic.txt", b"old\r\n")
        other = self.path("other.txt")
        os.link(target, other)
        ed.open(target)
        app.wait_title("pic.txt - Glyphmill")
        ed.paint([(1, 1)])
        app.key("s", ("Control_L",))
        app.wait_title("pic.txt - Glyphmill")
        self.assertEqual(self.read("other.txt"), bytes([219]) + b"ld\r\n")
        self.assertEqual(os.stat(target).st_ino, os.stat(other).st_ino)
        self.assertEqual(sorted(os.listdir(self.folder)), ["other.txt", "pic.txt"])
        self.close_cleanly()


if __name__ == "__main__":
    unittest.main()
