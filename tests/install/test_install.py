"""cmake --install into a scratch prefix: the program, its desktop entry, its
icons and the fonts' licence land in the standard places, and the installed
program starts."""

import configparser
import os
import struct
import subprocess
import sys
import tempfile
import time
import unittest

BUILD = os.environ["GLYPHMILL_BUILD_DIR"]
APP_ID = os.environ["GLYPHMILL_APP_ID"]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


class Install(unittest.TestCase):
    def setUp(self):
        self.prefix = tempfile.mkdtemp(prefix="glyphmill_install_")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", self.prefix], check=True,
                       stdout=subprocess.DEVNULL)

    def tearDown(self):
        subprocess.run(["rm", "-rf", self.prefix], check=True)

    def test_files_in_their_places(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(os.path.join(self.prefix, "share/applications/%s.desktop" % APP_ID))
        d = entry["Desktop Entry"]
        self.assertEqual(d["Type"], "Application")
        self.assertEqual(d["Exec"].split()[0], "glyphmill")
        self.assertIn("text/plain", d["MimeType"].split(";"))
        self.assertEqual(d["Icon"], APP_ID)
        for size in (48, 96):
            icon = os.path.join(self.prefix, "share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID))
            self.assertEqual(png_size(icon), (size, size))
        self.assertTrue(os.access(os.path.join(self.prefix, "bin/glyphmill"), os.X_OK))
        self.assertTrue(os.access(os.path.join(self.prefix, "libexec/glyphmill/glyphmill_program"), os.X_OK))
        # The VGA fonts' glyphs are in the program: their licence goes with it.
        fonts = os.path.join(self.prefix, "share/doc/glyphmill/fonts-pc")
        with open(os.path.join(fonts, "README"), encoding="utf-8") as f:
            self.assertIn("VileR", f.read())
        with open(os.path.join(fonts, "LICENSE"), encoding="utf-8") as f:
            self.assertTrue(f.read().startswith("Attribution-ShareAlike 4.0 International"))
        with open(os.path.join(self.prefix, "share/doc/glyphmill/figlet-fonts-copyright")) as notice:
            self.assertIn("Glenn Chappell and Ian Chai", notice.read())

    def test_installed_program_letters_in_its_bundled_fonts(self):
        program = os.path.join(self.prefix, "bin/glyphmill")
        with tempfile.TemporaryDirectory() as elsewhere:
            for font, second_row in (("standard", b"| | | (_)"), ("term", None)):
                out = os.path.join(elsewhere, font + ".txt")
                subprocess.run([program, "--text-art", font, "Hi", out], check=True, timeout=30, cwd=elsewhere)
                with open(out, "rb") as f:
                    rows = [r.rstrip(b" ") for r in f.read().split(b"\r\n")]
                if second_row:
                    self.assertEqual(rows[1], second_row)
                else:
                    self.assertEqual(rows, [b"Hi", b""])

    def test_installed_program_starts(self):
        program = os.path.join(self.prefix, "bin/glyphmill")
        out = subprocess.run([program, "--version"], stdout=subprocess.PIPE, check=True, timeout=30).stdout
        self.assertEqual(out.decode().strip(), "Glyphmill 1.0.0")
        with tempfile.TemporaryDirectory() as data:
            env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_DATA_HOME=data)
            proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                time.sleep(2)
                self.assertIsNone(proc.poll(), "the installed program ended at start")
            finally:
                proc.kill()
                proc.wait()


if __name__ == "__main__":
    unittest.main()
