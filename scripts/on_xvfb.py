#!/usr/bin/env python3
"""Runs a command on a private Xvfb, Qt on its xcb platform, with settings and
data folders of its own; its output and exit status pass through.

  on_xvfb.py COMMAND [ARG...]

Exits 77 with a note on stderr when no X server can start here."""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
sys.dont_write_bytecode = True  # nothing left in the source tree

UNAVAILABLE = 77


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    if not shutil.which("Xvfb"):
        print("Xvfb is not installed", file=sys.stderr)
        return UNAVAILABLE
    try:
        import harness
    except ImportError as missing:
        print("python3-xlib is not installed (%s)" % missing, file=sys.stderr)
        return UNAVAILABLE
    server = harness.XServer(1920, 1080)
    folders = tempfile.mkdtemp(prefix="glyphmill_xvfb_")
    try:
        env = dict(os.environ, DISPLAY=server.name, QT_QPA_PLATFORM="xcb",
                   XDG_CONFIG_HOME=os.path.join(folders, "config"), XDG_DATA_HOME=os.path.join(folders, "data"))
        env.pop("WAYLAND_DISPLAY", None)
        return subprocess.run(sys.argv[1:], env=env).returncode
    finally:
        server.stop()
        shutil.rmtree(folders, True)


if __name__ == "__main__":
    sys.exit(main())
