"""What the command line brings to the desktop, installed into a scratch
prefix: the thumbnailer file run as a file manager runs it, the manual page
rendered by man with its warnings on, and the bash completion sourced and
asked as bash asks it."""

import configparser
import gzip
import os
import re
import shlex
import struct
import subprocess
import tempfile
import unittest

BUILD = os.environ["GLYPHMILL_BUILD_DIR"]
THUMBNAILER = "share/thumbnailers/io.github.glyphmill.Glyphmill.thumbnailer"
MANUAL = "share/man/man1/glyphmill.1.gz"
COMPLETION = "share/bash-completion/completions/glyphmill"


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


class CommandFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="glyphmill_command_files_")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", cls.prefix], check=True,
                       stdout=subprocess.DEVNULL)
        cls.program = os.path.join(cls.prefix, "bin/glyphmill")
        cls.help = subprocess.run([cls.program, "--help"], stdout=subprocess.PIPE, check=True,
                                  text=True).stdout

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["rm", "-rf", cls.prefix], check=True)

    def options(self):
        return sorted(set(re.findall(r"(?<![\w-])--[a-z][a-z0-9-]*", self.help)))

    def bundled_fonts(self):
        listed = self.help.split("bundled FIGlet font:")[1].split("--box")[0]
        return re.findall(r"[a-z]+", listed)

    def test_thumbnailer_runs_as_a_file_manager_runs_it(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        self.assertEqual(entry.read(os.path.join(self.prefix, THUMBNAILER)), [os.path.join(self.prefix, THUMBNAILER)])
        t = entry["Thumbnailer Entry"]
        self.assertEqual(t["TryExec"], "glyphmill")
        types = [m for m in t["MimeType"].split(";") if m]
        for art in ("text/x-nfo", "text/x-diz", "text/x-ansi", "image/x-xbin", "image/x-binarytext"):
            self.assertIn(art, types)
        with tempfile.TemporaryDirectory() as work:
            art = os.path.join(work, "art.ans")
            with open(art, "wb") as f:
                f.write(b"\x1b[1;33;44m" + b"\xdb\xb1" * 2000)
            out = os.path.join(work, "thumb.png")
            words = shlex.split(t["Exec"])
            self.assertEqual(words[0], "glyphmill")
            fields = {"%s": "128", "%i": art, "%o": out}
            args = [self.program] + [fields.get(w, w) for w in words[1:]]
            subprocess.run(args, check=True, timeout=30)
            width, height = png_size(out)
            self.assertEqual(max(width, height), 128)

    def rendered_manual(self):
        path = os.path.join(self.prefix, MANUAL)
        with gzip.open(path) as f:
            roff = f.read().decode()
        groff = subprocess.run(["groff", "-man", "-ww", "-z"], input=roff, text=True, stderr=subprocess.PIPE)
        self.assertEqual(groff.stderr, "")
        env = dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="0", LC_ALL="C.UTF-8")
        man = subprocess.run(["man", "--warnings", "-l", path], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
        self.assertEqual(man.returncode, 0)
        self.assertEqual(man.stderr, "")
        # As plain words: no bold's backspaces, no hyphens' own glyphs.
        return re.sub(r".\x08", "", man.stdout).replace("\u2010", "-")

    def test_manual_page_names_every_option_keys_files_and_status(self):
        text = self.rendered_manual()
        self.assertTrue(text.startswith("GLYPHMILL(1)"), text[:80])
        for option in self.options():
            self.assertIn(option, text)
        for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "FILES", "KEYS"):
            self.assertRegex(text, r"(?m)^%s$" % section)
        flat = " ".join(text.split())
        for words in ("glyphmill - an editor of code page 437 character pictures", "Help > Keys",
                      "~/.config/Glyphmill/Glyphmill.ini", "~/.local/share/Glyphmill/recovery/",
                      "glyphmill --thumbnail SIZE IN OUT", "XDG_CONFIG_HOME"):
            self.assertIn(words, flat)

    def complete(self, words, cwd):
        """COMPREPLY for the last of words, as bash asks the installed completion."""
        script = (
            "source /usr/share/bash-completion/bash_completion\n"
            "source %s\n"
            "COMP_WORDS=(%s)\n"
            "COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))\n"
            'COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}\n'
            '_glyphmill glyphmill "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"\n'
            'printf "%%s\\n" "${COMPREPLY[@]}"\n'
        ) % (shlex.quote(os.path.join(self.prefix, COMPLETION)), " ".join(shlex.quote(w) for w in words))
        out = subprocess.run(["bash", "--norc", "--noprofile", "-c", script], cwd=cwd, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, check=True)
        self.assertEqual(out.stderr, "")
        return sorted(w for w in out.stdout.split("\n") if w)

    def test_completion_offers_options_fonts_and_files_by_type(self):
        with tempfile.TemporaryDirectory() as work:
            for name in ("art.ans", "ART.XB", "readme.nfo", "bin.bin", "shot.png", "font.flf", "dir.o"):
                open(os.path.join(work, name), "w").close()
            os.mkdir(os.path.join(work, "folder"))
            pictures = ["ART.XB", "art.ans", "bin.bin", "folder", "readme.nfo"]
            fonts = sorted(self.bundled_fonts())
            self.assertIn("standard", fonts)
            cases = [
                (["glyphmill", "--"], self.options() + ["--"]),
                (["glyphmill", "--th"], ["--thumbnail"]),
                (["glyphmill", "--font", ""], ["terminus", "vga8", "vga9"]),
                (["glyphmill", "--export-png", "--font=v"], ["vga8", "vga9"]),
                (["glyphmill", "--colors", "g"], ["grey-on-black"]),
                (["glyphmill", "--box", "double-"], ["double-across", "double-up"]),
                (["glyphmill", "--text-art", ""], sorted(fonts + ["folder", "font.flf"])),
                (["glyphmill", "--text-art", "sm"], [f for f in fonts if f.startswith("sm")]),
                (["glyphmill", "--text-art", "lean", "Hi", ""], ["folder", "readme.nfo"]),
                (["glyphmill", "--thumbnail", ""], ["1024", "128", "256", "512"]),
                (["glyphmill", "--thumbnail", "128", ""], pictures),
                (["glyphmill", "--thumbnail", "128", "art.ans", ""], ["folder", "shot.png"]),
                (["glyphmill", "--export-png", "--scale", "2", "art.ans", ""], ["folder", "shot.png"]),
                (["glyphmill", "--convert", "art.ans", ""], sorted(pictures + ["shot.png"])),
                (["glyphmill", ""], pictures),
                (["glyphmill", "--join", "localhost", "--nick", ""], []),
                (["glyphmill", "--join", "localhost", "--password-file", "re"], ["readme.nfo"]),
                (["glyphmill", "--", "-"], []),
            ]
            for words, expected in cases:
                with self.subTest(words=words):
                    self.assertEqual(self.complete(words, work), sorted(expected))


if __name__ == "__main__":
    unittest.main()
