"""The Debian package cpack makes of the built tree: its control data, its
files in their places, lintian's verdict, and the desktop entry, AppStream
data and file types it carries, checked by the tools the desktop reads them
with."""

import configparser
import gzip
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

BUILD = os.environ["GLYPHMILL_BUILD_DIR"]
VERSION = os.environ["GLYPHMILL_VERSION"]
APP_ID = os.environ["GLYPHMILL_APP_ID"]
MIME_NS = "{http://www.freedesktop.org/standards/shared-mime-info}"


def run(*command, **kwargs):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True, **kwargs).stdout


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="glyphmill_package_")
        run("cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", cls.scratch)
        arch = run("dpkg", "--print-architecture").strip()
        cls.arch = arch
        cls.deb = os.path.join(cls.scratch, "glyphmill_%s_%s.deb" % (VERSION, arch))
        cls.root = os.path.join(cls.scratch, "root")
        run("dpkg-deb", "-x", cls.deb, cls.root)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def path(self, installed):
        return os.path.join(self.root, installed.lstrip("/"))

    def read(self, installed):
        with open(self.path(installed), encoding="utf-8") as f:
            return f.read()

    def desktop_entry(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read_string(self.read("/usr/share/applications/%s.desktop" % APP_ID))
        return entry["Desktop Entry"]

    def test_control_fields_and_computed_dependencies(self):
        fields = dict(re.findall(r"^ ([A-Za-z-]+): (.*)$", run("dpkg-deb", "-I", self.deb), re.M))
        self.assertEqual(fields["Package"], "glyphmill")
        self.assertEqual(fields["Version"], VERSION)
        self.assertEqual(fields["Architecture"], self.arch)
        self.assertEqual(fields["Section"], "graphics")
        self.assertRegex(fields["Maintainer"], r"^[^<>]+ <[^@<>]+@[^@<>]+>$")
        # dpkg-shlibdeps's, with versions, from what the window program loads.
        depends = {d.split()[0]: d for d in fields["Depends"].split(", ")}
        for library in ("libc6", "libstdc++6", "zlib1g", "libqt6core6", "libqt6gui6", "libqt6widgets6"):
            self.assertRegex(depends.get(library, ""), r"\(>= [^)]+\)", library)
        self.assertIn("qt6-qpa-plugins", depends)
        # Statically linked, deflate, zip and hash come with the programs.
        for inside in ("libdeflate0", "libminizip1", "libxxhash0"):
            self.assertNotIn(inside, depends)

    def test_files_in_their_places(self):
        listing = {}
        for line in run("dpkg-deb", "-c", self.deb).splitlines():
            mode, owner, _size, _day, _time, name = line.split(None, 5)
            listing[name.split(" -> ")[0]] = (mode, owner)
        self.assertTrue(all(name.startswith("./usr/") or name in ("./", "./usr/") for name in listing), listing)
        self.assertEqual({owner for _, owner in listing.values()}, {"root/root"})
        wanted = {
            "./usr/bin/glyphmill": "-rwxr-xr-x",
            "./usr/libexec/glyphmill/glyphmill_program": "-rwxr-xr-x",
            "./usr/share/applications/%s.desktop" % APP_ID: "-rw-r--r--",
            "./usr/share/metainfo/%s.metainfo.xml" % APP_ID: "-rw-r--r--",
            "./usr/share/mime/packages/%s.xml" % APP_ID: "-rw-r--r--",
            "./usr/share/icons/hicolor/48x48/apps/%s.png" % APP_ID: "-rw-r--r--",
            "./usr/share/icons/hicolor/96x96/apps/%s.png" % APP_ID: "-rw-r--r--",
            "./usr/share/doc/glyphmill/copyright": "-rw-r--r--",
            "./usr/share/doc/glyphmill/changelog.gz": "-rw-r--r--",
            "./usr/share/doc/glyphmill/figlet-fonts-copyright": "-rw-r--r--",
            "./usr/share/doc/glyphmill/fonts-pc/LICENSE": "-rw-r--r--",
            "./usr/share/doc/glyphmill/fonts-pc/README": "-rw-r--r--",
            "./usr/share/lintian/overrides/glyphmill": "-rw-r--r--",
            "./usr/share/man/man1/glyphmill.1.gz": "-rw-r--r--",
            "./usr/share/thumbnailers/%s.thumbnailer" % APP_ID: "-rw-r--r--",
            "./usr/share/bash-completion/completions/glyphmill": "-rw-r--r--",
        }
        self.assertEqual({name: listing.get(name, ("missing",))[0] for name in wanted}, wanted)
        # The launcher is packed as built: static, no loader to name.
        elf = run("readelf", "-lW", self.path("/usr/bin/glyphmill"))
        self.assertNotIn("INTERP", elf)
        self.assertNotIn(".debug_info", run("readelf", "-SW", self.path("/usr/libexec/glyphmill/glyphmill_program")))

    def test_installed_launcher_runs(self):
        out = run(self.path("/usr/bin/glyphmill"), "--version", timeout=30)
        self.assertEqual(out.strip(), "Glyphmill " + VERSION)

    def test_lintian_finds_no_error(self):
        result = subprocess.run(["lintian", "--fail-on", "error", "--tag-display-limit", "0", self.deb],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=600)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertNotRegex(result.stdout, r"(?m)^E: ")

    def test_copyright_names_every_bundled_piece(self):
        text = self.read("/usr/share/doc/glyphmill/copyright")
        self.assertTrue(text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"))
        paragraphs = text.split("\n\n")
        standalone = {p.split("\n")[0][len("License: "):] for p in paragraphs if p.startswith("License: ")}
        pieces = {}
        for stanza in (p for p in paragraphs if p.startswith("Files: ")):
            files = re.search(r"^Files: (.*)$", stanza, re.M).group(1)
            licence, text_follows = re.search(r"^License: (.*)$(\n .*)?", stanza, re.M).groups()
            pieces[files] = licence
            # A licence is given its text where it is named, or in a paragraph of its own.
            self.assertTrue(text_follows or licence in standalone, files)
        for files, licence in (("fonts/pc/*", "CC-BY-SA-4.0"), ("fonts/figlet/*", "BSD-3-clause"),
                               ("usr/share/fonts/opentype/terminus/terminus-normal.otb", "OFL-1.1"),
                               ("usr/lib/*/libdeflate.a", "Expat"), ("usr/lib/*/libminizip.a", "Zlib"),
                               ("usr/lib/*/libz.a", "Zlib"), ("usr/include/xxhash.h", "BSD-2-clause")):
            self.assertEqual(pieces.get(files), licence, files)

    def test_changelog_and_release_name_the_version(self):
        with gzip.open(self.path("/usr/share/doc/glyphmill/changelog.gz"), "rt", encoding="utf-8") as f:
            self.assertRegex(f.readline(), r"^glyphmill \(%s\) " % re.escape(VERSION))
        meta = ET.fromstring(self.read("/usr/share/metainfo/%s.metainfo.xml" % APP_ID))
        self.assertEqual(meta.find("releases/release").get("version"), VERSION)

    def test_desktop_entry_and_metainfo_validate_and_agree(self):
        desktop = self.path("/usr/share/applications/%s.desktop" % APP_ID)
        result = subprocess.run(["desktop-file-validate", desktop], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        self.assertEqual((result.returncode, result.stdout), (0, ""))
        metainfo = self.path("/usr/share/metainfo/%s.metainfo.xml" % APP_ID)
        result = subprocess.run(["appstreamcli", "validate", "--no-net", "--explain", metainfo],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertNotRegex(result.stdout, r"(?m)^[EW]: ", result.stdout)

        entry = self.desktop_entry()
        self.assertEqual(entry["Icon"], APP_ID)
        meta = ET.fromstring(self.read("/usr/share/metainfo/%s.metainfo.xml" % APP_ID))
        self.assertEqual(meta.findtext("id"), APP_ID)
        self.assertEqual(meta.findtext("launchable"), APP_ID + ".desktop")
        self.assertEqual(meta.findtext("provides/binary"), entry["Exec"].split()[0])
        # The entry opens every type the package names, and the text types.
        opens = set(filter(None, entry["MimeType"].split(";")))
        own = {t.get("type") for t in ET.fromstring(self.read("/usr/share/mime/packages/%s.xml" % APP_ID))}
        provided = {m.text for m in meta.iter("mediatype")}
        self.assertTrue(own <= provided <= opens, (own, provided, opens))
        self.assertLessEqual({"text/plain", "text/x-nfo"}, opens)
        # Thumbnails for the art types the package names, not for every text file.
        thumbnailer = configparser.ConfigParser(interpolation=None)
        thumbnailer.read_string(self.read("/usr/share/thumbnailers/%s.thumbnailer" % APP_ID))
        drawn = set(filter(None, thumbnailer["Thumbnailer Entry"]["MimeType"].split(";")))
        self.assertEqual(drawn, (own | {"text/x-nfo"}) - {"text/plain"})


class FileTypes(unittest.TestCase):
    """The package's types in a database of their own beside
    shared-mime-info's, and files named and not named, as GIO finds them."""

    SAMPLES = (
        ("release.nfo", b"\xdb\xdb\xb2 greets\r\n", "text/x-nfo"),
        ("FILE_ID.DIZ", b"a tool, 1 of 1\r\n", "text/x-diz"),
        ("logo.ans", b"\x1b[0;1;33m\xdc\xdc\r\n", "text/x-ansi"),
        ("ansi-without-name", b"\x1b[2J\x1b[0;1;33m\xdc\xdc\r\n", "text/x-ansi"),
        ("logo.xb", b"XBIN\x1a\x02\x00\x01\x00\x10\x00", "image/x-xbin"),
        ("xbin-without-name", b"XBIN\x1a\x02\x00\x01\x00\x10\x00", "image/x-xbin"),
        ("logo.bin", b"\xdb\x1e\xdb\x1e", "image/x-binarytext"),
        ("logo.asc", b" /\\_/\\\r\n( o.o )\r\n", "text/plain"),
        # shared-mime-info's own claims on the same names still stand.
        ("key.asc", b"-----BEGIN PGP PUBLIC KEY BLOCK-----\n", "application/pgp-keys"),
        ("plain-without-name", b"hello\n", "text/plain"),
    )

    def test_types_found_by_name_and_magic(self):
        with tempfile.TemporaryDirectory() as data:
            packages = os.path.join(data, "mime", "packages")
            os.makedirs(packages)
            shutil.copy("/usr/share/mime/packages/freedesktop.org.xml", packages)
            shutil.copy(os.path.join(os.environ["GLYPHMILL_SOURCE_DIR"], "desktop", APP_ID + ".mime.xml"),
                        os.path.join(packages, APP_ID + ".xml"))
            run("update-mime-database", os.path.join(data, "mime"), stderr=subprocess.DEVNULL)
            env = dict(os.environ, XDG_DATA_DIRS=data, XDG_DATA_HOME=os.path.join(data, "home"))
            files = os.path.join(data, "files")
            os.makedirs(files)
            for name, content, _ in self.SAMPLES:
                with open(os.path.join(files, name), "wb") as f:
                    f.write(content)
            found = {}
            for name, _, _ in self.SAMPLES:
                out = run("gio", "info", "-a", "standard::content-type", os.path.join(files, name), env=env)
                found[name] = re.search(r"standard::content-type: (\S+)", out).group(1)
            self.assertEqual(found, {name: kind for name, _, kind in self.SAMPLES})


if __name__ == "__main__":
    unittest.main()
