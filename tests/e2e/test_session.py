"""Drawing together: the program started with --join on a real collaboration
server, another client of the journey's own beside it: the window shows
that client's cell and cursor, and a cell drawn in the window reaches it."""

import json
import os
import queue
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import unittest

from common import BINARY
from harness import E2EError, Glyphmill, XServer
from places import CANVAS, POS_LABEL

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER_DIR = os.environ.get("GLYPHMILL_MOEBIUS_SERVER",
                            os.path.join(HERE, "..", "..", "..", "shared", "peers", "moebius-server"))
MODULES = os.environ.get("MOEBIUS_MODULES", os.path.join(os.path.expanduser("~"), ".cache", "moebius-server"))
PASSWORD = "drawing together"
# The colour the canvas draws the peer of id 1 in (CanvasView::peerColour).
PEER_ONE = (0x2A, 0x9D, 0x3A)
LIGHT_RED = (0xFF, 0x55, 0x55)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """The collaboration server on 127.0.0.1, started by its own script."""

    def __init__(self, folder, picture):
        start = os.path.join(SERVER_DIR, "start.sh")
        if not os.path.exists(start):
            raise unittest.SkipTest("no collaboration server at %s (configure with -DGLYPHMILL_MOEBIUS_SERVER=DIR)"
                                    % SERVER_DIR)
        if not shutil.which("node"):
            raise E2EError("node is not installed: the collaboration server cannot run")
        self.port = free_port()
        self.proc = subprocess.Popen(["sh", start, str(self.port), PASSWORD, picture], cwd=folder,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        deadline = time.time() + 120  # its npm packages may come on first use
        seen = []
        while time.time() < deadline:
            line = self.proc.stdout.readline()
            if not line:
                raise E2EError("the server ended: %s" % "".join(seen))
            seen.append(line)
            if "/: started" in line:
                threading.Thread(target=self.proc.stdout.read, daemon=True).start()
                return
        raise E2EError("the server did not start: %s" % "".join(seen))

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)


class Peer:
    """A node client of the journey's own: sends what it is told, and hands
    on every message the server sends it."""

    def __init__(self, port, nick):
        env = dict(os.environ, NODE_PATH=os.path.join(MODULES, "node_modules"))
        self.proc = subprocess.Popen(["node", os.path.join(HERE, "session_peer.js"), "ws://127.0.0.1:%d/" % port,
                                      nick, "Peers", PASSWORD], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True, env=env)
        self.messages = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.joined = self.wait(lambda m: m["type"] == 0, "its join")["data"]

    def _read(self):
        for line in self.proc.stdout:
            try:
                self.messages.put(json.loads(line))
            except ValueError:
                self.messages.put({"type": -1, "data": {"text": line}})

    def send(self, kind, **data):
        self.proc.stdin.write(json.dumps({"type": kind, "data": data}) + "\n")
        self.proc.stdin.flush()

    def wait(self, condition, what, timeout=15):
        deadline = time.time() + timeout
        seen = []
        while time.time() < deadline:
            try:
                m = self.messages.get(timeout=0.1)
            except queue.Empty:
                continue
            seen.append(m)
            if condition(m):
                return m
        raise E2EError("the peer never got %s; it got %r" % (what, seen[-10:]))

    def stop(self):
        self.proc.kill()
        self.proc.wait(10)


class Session(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="glyphmill_e2e_session_")
        self.addCleanup(shutil.rmtree, self.folder, True)
        picture = os.path.join(self.folder, "shared.ans")
        with open(picture, "wb") as f:
            f.write(b"hello\r\n")
        self.server = Server(self.folder, picture)
        self.addCleanup(self.server.stop)
        self.x = XServer()
        self.addCleanup(self.x.stop)

    def test_joins_from_the_command_line_sees_a_peer_and_draws_back(self):
        # The password comes from a file only the user reads, never the command line.
        secret = os.path.join(self.folder, "password")
        with open(secret, "w") as f:
            f.write(PASSWORD + "\n")
        os.chmod(secret, 0o600)
        address = "127.0.0.1:%d" % self.server.port
        app = Glyphmill(self.x, BINARY, cwd=self.folder,
                        args=("--join", address, "--nick", "mill", "--group", "Glyph", "--password-file", secret),
                        title="session %s - Glyphmill" % address)
        self.addCleanup(app.kill)
        peer = Peer(self.server.port, "peer")
        self.addCleanup(peer.stop)
        self.assertEqual([u["nick"] for u in peer.joined["users"]], ["mill"])
        # The server's picture is shown in the IBM VGA font it names: 8 or 9 by 16 pixels a cell.
        cw, ch = 8, 16

        def centre(row, col):
            return CANVAS[0] + (col - 1) * cw + cw // 2, CANVAS[1] + (row - 1) * ch + ch // 2

        # Their light red block at row 6, column 21, their cursor beside it at column 23.
        peer.send(9, x=20, y=5, block={"code": 219, "fg": 12, "bg": 0})
        peer.send(4, x=22, y=5)
        app.wait_shot((0, 0) + app.geometry()[2:],
                      lambda s: s.pixel(*centre(6, 21)) == LIGHT_RED, "the peer's block on the canvas")
        x, y = centre(6, 23)
        # The cursor is an outlined cell in the peer's colour, its name above it.
        app.wait_shot((0, 0) + app.geometry()[2:], lambda s: s.pixel(x - cw // 2 + 1, y) == PEER_ONE,
                      "the peer's cursor on the canvas")
        shot = app.shot()
        self.assertEqual(shot.pixel(x - cw // 2 + 1, y - ch), PEER_ONE, "the peer's name stands above its cursor")
        self.assertNotEqual(shot.pixel(*centre(6, 22)), PEER_ONE, "the cell between is not the cursor's")

        # The user's stroke reaches the peer as the cells it drew, with the user's cursor.
        app.drag([centre(10, 5), centre(10, 7)], 1, echo=POS_LABEL)
        drawn = set()
        while not {4, 5, 6} <= drawn:
            m = peer.wait(lambda m: m["type"] == 9 and m["data"]["y"] == 9, "the user's stroke")
            self.assertEqual(m["data"]["id"], peer.joined["users"][0]["id"])
            self.assertEqual(m["data"]["block"]["code"], 219)
            drawn.add(m["data"]["x"])
        peer.wait(lambda m: m["type"] == 4 and m["data"]["y"] == 9, "the user's cursor")
        app.kill()


if __name__ == "__main__":
    unittest.main()
