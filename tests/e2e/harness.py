"""Drives the real glyphmill program on a real X server, only from outside:
XTest input events in, screenshots and saved files out."""

import os
import resource
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import zlib

from Xlib import X, XK, display, protocol
from Xlib.ext import xtest

from places import read_start_layout

HERE = os.path.dirname(os.path.abspath(__file__))
REF_DIR = os.path.join(HERE, "ref")
UPDATE = os.environ.get("GLYPHMILL_E2E_UPDATE") == "1"
# The main window's menu bar, above the body every place is counted from.
MENU_BAR_HEIGHT = read_start_layout()["kMenuBarHeight"]


class E2EError(AssertionError):
    pass


# ---------------------------------------------------------------- PNG files

def write_png(path, width, height, rgb):
    """rgb: bytes of width*height*3."""
    raw = b"".join(b"\x00" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def _unfilter(raw, height, stride, bpp):
    """The scanlines of a non-interlaced PNG's inflated data, filters undone;
    bpp is the filters' step in bytes (a whole pixel, at least one byte)."""
    lines, prev = [], bytearray(stride)
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 0xFF
            elif ftype == 2:
                line[i] = (line[i] + b) & 0xFF
            elif ftype == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 0xFF
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        lines.append(line)
        prev = line
    return lines


def read_png_colours(path):
    """Width, height, RGB bytes and palette size (0 for none) of a
    non-interlaced PNG: 8-bit RGB, as write_png makes, or a palette of 1 to 8 bits."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise E2EError("%s: not a PNG" % path)
    pos, idat, palette, width, height, depth, colour = 8, b"", [], 0, 0, 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if interlace or not ((depth == 8 and colour == 2) or colour == 3):
                raise E2EError("%s: not a plain 8-bit RGB or palette PNG" % path)
        elif kind == b"PLTE":
            palette = [body[i:i + 3] for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    if colour == 2:
        return width, height, b"".join(_unfilter(raw, height, width * 3, 3)), 0
    rgb = bytearray()
    for line in _unfilter(raw, height, (width * depth + 7) // 8, 1):
        for x in range(width):
            bit = x * depth
            rgb += palette[(line[bit // 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1)]
    return width, height, bytes(rgb), len(palette)


def read_png(path):
    """Width, height and RGB bytes of a PNG read_png_colours takes."""
    return read_png_colours(path)[:3]


class Shot:
    """A screenshot: width, height and RGB bytes."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def crop(self, x, y, w, h):
        rows = [self.rgb[((y + r) * self.width + x) * 3:((y + r) * self.width + x + w) * 3] for r in range(h)]
        return Shot(w, h, b"".join(rows))

    def masked(self, regions):
        """The shot with each (x, y, w, h) region blacked out."""
        rgb = bytearray(self.rgb)
        for x, y, w, h in regions:
            for r in range(y, y + h):
                rgb[(r * self.width + x) * 3:(r * self.width + x + w) * 3] = bytes(w * 3)
        return Shot(self.width, self.height, bytes(rgb))

    def save(self, path):
        write_png(path, self.width, self.height, self.rgb)

    def differing(self, other):
        if (self.width, self.height) != (other.width, other.height):
            return -1
        return sum(1 for i in range(0, len(self.rgb), 3) if self.rgb[i:i + 3] != other.rgb[i:i + 3])


# ---------------------------------------------------------------- X server

class XServer:
    """An Xvfb of our own on a free display number."""

    def __init__(self, width=1024, height=768):
        xvfb = shutil.which("Xvfb")
        if not xvfb:
            raise E2EError("Xvfb is not installed: no X server can start, so the end-to-end suite cannot run")
        self.proc = None
        for number in range(120, 200):
            if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
                continue
            proc = subprocess.Popen([xvfb, ":%d" % number, "-screen", "0", "%dx%dx24" % (width, height),
                                     "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            deadline = time.time() + 10
            while time.time() < deadline and proc.poll() is None:
                # Another suite started at the same moment may hold the number:
                # the server there is ours only if the lock names our process.
                if os.path.exists("/tmp/.X11-unix/X%d" % number) and self.lock_pid(number) == proc.pid:
                    try:
                        self.dpy = display.Display(":%d" % number)
                        self.name = ":%d" % number
                        self.proc = proc
                        return
                    except Exception:
                        pass
                time.sleep(0.05)
            proc.kill()
            proc.wait()
        raise E2EError("Xvfb did not start on any display from :120 to :199")

    @staticmethod
    def lock_pid(number):
        try:
            with open("/tmp/.X%d-lock" % number) as f:
                return int(f.read().strip())
        except (OSError, ValueError):
            return None

    def start_window_manager(self):
        """Starts openbox on the server, for journeys that maximise or fill
        the screen, which only a window manager does; windows are then
        framed, one level below the root."""
        wm = shutil.which("openbox")
        if not wm:
            raise E2EError("openbox is not installed: no window manager can maximise a window")
        self.wm = subprocess.Popen([wm], env=dict(os.environ, DISPLAY=self.name), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        check = self.dpy.intern_atom("_NET_SUPPORTING_WM_CHECK")
        deadline = time.time() + 10
        while time.time() < deadline:
            if self.dpy.screen().root.get_full_property(check, X.AnyPropertyType):
                return
            time.sleep(0.05)
        raise E2EError("openbox did not start")

    def stop(self):
        if getattr(self, "wm", None):
            self.wm.terminate()
            self.wm.wait()
            self.wm = None
        if self.proc:
            self.dpy.close()
            self.proc.terminate()
            self.proc.wait()
            self.proc = None


# ---------------------------------------------------------------- the program

def set_layout(config_home, layout):
    """Writes window/layout into the program's settings file in config_home,
    keeping whatever else it holds (a file the program could not read stays
    unreadable: the line goes at its end)."""
    folder = os.path.join(config_home, "Glyphmill")
    path = os.path.join(folder, "Glyphmill.ini")
    os.makedirs(folder, exist_ok=True)
    try:
        with open(path, "rb") as f:
            lines = f.read().split(b"\n")
    except FileNotFoundError:
        lines = []
    except IsADirectoryError:
        return
    entry = b"layout=" + layout.encode()
    lines = [l for l in lines if not (l.startswith(b"layout=") and l.rstrip(b"\r") != entry)]
    if entry in (l.rstrip(b"\r") for l in lines):
        return
    if b"[window]" in (l.rstrip(b"\r") for l in lines):
        at = [l.rstrip(b"\r") for l in lines].index(b"[window]") + 1
        lines.insert(at, entry)
    else:
        if lines and lines[-1] == b"":
            lines.pop()
        lines += [b"[window]", entry, b""]
    with open(path, "wb") as f:
        f.write(b"\n".join(lines))


class Glyphmill:
    def __init__(self, server, binary, cwd=None, args=(), data_home=None, title="Glyphmill", file_size_limit=None,
                 config_home=None, layout="classic"):
        """args: the command line after the program's name. data_home: the
        user's data folder (copies of unsaved work live there); a fresh one,
        removed with the program, when not given. config_home: likewise
        the user's settings folder. title: the main window's
        title at start. file_size_limit: bytes past which every write of the
        program fails, as on a full disk. layout: "classic" writes
        layout=classic into the settings, so the controls stand at the places
        of places.py; None leaves the settings as they are (the workspace
        when they say nothing)."""
        self.server = server
        self.dpy = server.dpy
        self.root = self.dpy.screen().root
        self.own_data = data_home is None
        self.data_home = data_home or tempfile.mkdtemp(prefix="glyphmill_data_")
        self.own_config = config_home is None
        self.config_home = config_home or tempfile.mkdtemp(prefix="glyphmill_config_")
        if layout:
            set_layout(self.config_home, layout)
        env = dict(os.environ, DISPLAY=server.name, QT_QPA_PLATFORM="xcb", XDG_DATA_HOME=self.data_home,
                   XDG_CONFIG_HOME=self.config_home)
        env.pop("WAYLAND_DISPLAY", None)
        self.log = tempfile.TemporaryFile()
        def limited():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

        self.proc = subprocess.Popen([binary, *args], cwd=cwd, env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                     preexec_fn=limited if file_size_limit else None)
        # Regions of the window that change by themselves (the About roll),
        # left out when waiting for the window to settle.
        self.moving = []
        self.win = self.wait_window(title, exclude=())
        # The program answers pings to the root window.
        self.root.change_attributes(event_mask=X.StructureNotifyMask)
        self.pings = 0
        self.settle()

    # -- windows
    def top_windows(self):
        out = []
        windows = self.root.query_tree().children
        if getattr(self.server, "wm", None):
            # Each framed window is a child of its frame.
            windows = windows + [c for f in windows for c in f.query_tree().children]
        for w in windows:
            try:
                attrs = w.get_attributes()
                if attrs.map_state != X.IsViewable:
                    continue
                name = w.get_wm_name()
                out.append((w, name))
            except Exception:
                pass
        return out

    def wait_window(self, title, exclude=None, timeout=10):
        """The first viewable top-level window with that title and not in exclude."""
        exclude = [self.win.id] if exclude is None else [w.id for w in exclude]
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.check_running()
            for w, name in self.top_windows():
                if name == title and w.id not in exclude:
                    return w
            time.sleep(0.05)
        raise E2EError("no window titled %r appeared; windows: %r" % (title, [n for _, n in self.top_windows()]))

    def window_gone(self, w, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if all(x.id != w.id for x, _ in self.top_windows()):
                return
            time.sleep(0.05)
        raise E2EError("window %r did not close" % w.get_wm_name())

    def origin(self, w=None):
        """A window's top-left on the screen; for the main window, its body's
        below the menu bar, where every place in places.py is counted from."""
        top = MENU_BAR_HEIGHT if w is None or w.id == self.win.id else 0
        w = w or self.win
        t = w.translate_coords(self.root, 0, 0)
        return -t.x, -t.y + top

    # ------------------------------------------------ the window manager's states

    MAXIMISED = frozenset({"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"})
    FULL_SCREEN = frozenset({"_NET_WM_STATE_FULLSCREEN"})

    def wm_states(self):
        """The names of the states the window manager gives the main window."""
        prop = self.win.get_full_property(self.dpy.intern_atom("_NET_WM_STATE"), X.AnyPropertyType)
        return {self.dpy.get_atom_name(a) for a in (prop.value if prop else [])}

    def ask_wm_state(self, add, *names):
        """Asks the window manager to add or drop up to two states, as its title bar's buttons do."""
        atoms = [self.dpy.intern_atom(n) for n in names] + [0] * (2 - len(names))
        ev = protocol.event.ClientMessage(window=self.win, client_type=self.dpy.intern_atom("_NET_WM_STATE"),
                                          data=(32, [1 if add else 0, atoms[0], atoms[1], 1, 0]))
        self.root.send_event(ev, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.dpy.sync()

    def wait_wm_states(self, want, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline and self.wm_states() != set(want):
            time.sleep(0.05)
        if self.wm_states() != set(want):
            raise E2EError("the window's states are %s, not %s" % (sorted(self.wm_states()), sorted(want)))
        self.settle()

    def geometry(self, w=None):
        """Where a window (the main window's body) is on the screen, and its size."""
        top = MENU_BAR_HEIGHT if w is None or w.id == self.win.id else 0
        w = w or self.win
        g = w.get_geometry()
        x, y = self.origin(w)
        return x, y, g.width, g.height - top

    def menu_bar_shot(self):
        """The main window's menu bar, above its body."""
        x, y, width, _ = self.geometry()
        img = self.root.get_image(x, y - MENU_BAR_HEIGHT, width, MENU_BAR_HEIGHT, X.ZPixmap, 0xFFFFFFFF)
        data = img.data
        rgb = bytearray(width * MENU_BAR_HEIGHT * 3)
        rgb[0::3] = data[2::4]
        rgb[1::3] = data[1::4]
        rgb[2::3] = data[0::4]
        return Shot(width, MENU_BAR_HEIGHT, bytes(rgb))

    def resize(self, width, height):
        """Makes the main window that large, as a user's drag of its corner
        would, and waits for it to settle."""
        self.win.configure(x=0, y=0, width=width, height=height)
        self.dpy.sync()
        deadline = time.time() + 10
        while time.time() < deadline:
            g = self.win.get_geometry()
            if (g.width, g.height) == (width, height):
                break
            time.sleep(0.05)
        self.settle()

    def focus(self):
        """Gives the main window the keyboard, as a click on it does when no
        window manager is there to: a click on the body's bare bottom-right
        corner, outside the pages however large the window."""
        _, _, width, height = self.geometry()
        self.click(width - 2, height - 3)
        self.wait_focus(self.win)

    def popups(self):
        """The menus and other windows shown over the others, unmanaged."""
        out = []
        for w in self.root.query_tree().children:
            try:
                attrs = w.get_attributes()
                if attrs.map_state == X.IsViewable and attrs.override_redirect:
                    out.append(w)
            except Exception:
                pass
        return out

    def wait_popup(self, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = self.popups()
            if found:
                return found[0]
            time.sleep(0.05)
        raise E2EError("no menu opened")

    def popups_gone(self, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if not self.popups():
                return
            time.sleep(0.05)
        raise E2EError("a menu stayed open")

    # -- input
    def move(self, x, y, w=None):
        ox, oy = self.origin(w)
        xtest.fake_input(self.dpy, X.MotionNotify, x=ox + x, y=oy + y)
        self.dpy.sync()

    def press(self, button):
        xtest.fake_input(self.dpy, X.ButtonPress, button)
        self.dpy.sync()

    def release(self, button):
        xtest.fake_input(self.dpy, X.ButtonRelease, button)
        self.dpy.sync()

    def click(self, x, y, button=1, w=None):
        self.move(x, y, w)
        time.sleep(0.03)
        self.press(button)
        time.sleep(0.03)
        self.release(button)
        self.settle()

    def move_seen(self, x, y, echo):
        """Moves the pointer and waits until the window region echo, which shows
        where the pointer is, has changed: the program has seen the move, so
        the next one cannot be merged with it."""
        before = self.shot().crop(*echo)
        self.move(x, y)
        self.wait_shot(echo, lambda s: s.differing(before) != 0, "the pointer's move to (%d, %d)" % (x, y))

    def drag(self, points, button=1, w=None, echo=None):
        """Presses at the first point, moves through the rest and releases.
        With echo (see move_seen), every point is seen by the program."""
        self.move(*points[0], w=w)
        time.sleep(0.03)
        self.press(button)
        for p in points[1:]:
            if echo:
                self.move_seen(*p, echo)
            else:
                time.sleep(0.02)
                self.move(*p, w=w)
        time.sleep(0.03)
        self.release(button)
        self.settle()

    def key(self, name, modifiers=()):
        """A key by X keysym name ("Return", "a", "Tab"), with modifier names ("Alt_L", "Control_L", "Shift_L")."""
        codes = [self.dpy.keysym_to_keycode(XK.string_to_keysym(m)) for m in modifiers]
        sym = XK.string_to_keysym(name)
        if sym == 0:
            raise E2EError("unknown key %r" % name)
        code = self.dpy.keysym_to_keycode(sym)
        shift = self.dpy.keycode_to_keysym(code, 0) != sym and self.dpy.keycode_to_keysym(code, 1) == sym
        if shift:
            codes.append(self.dpy.keysym_to_keycode(XK.string_to_keysym("Shift_L")))
        for c in codes:
            xtest.fake_input(self.dpy, X.KeyPress, c)
        xtest.fake_input(self.dpy, X.KeyPress, code)
        xtest.fake_input(self.dpy, X.KeyRelease, code)
        for c in reversed(codes):
            xtest.fake_input(self.dpy, X.KeyRelease, c)
        self.dpy.sync()
        time.sleep(0.01)

    def wheel(self, x, y, notches, modifiers=()):
        """Turns the wheel at (x, y) by whole notches, positive away from the
        user (X button 4), negative toward (button 5), with modifier keys held."""
        self.move(x, y)
        codes = [self.dpy.keysym_to_keycode(XK.string_to_keysym(m)) for m in modifiers]
        for c in codes:
            xtest.fake_input(self.dpy, X.KeyPress, c)
        button = 4 if notches > 0 else 5
        for _ in range(abs(notches)):
            xtest.fake_input(self.dpy, X.ButtonPress, button)
            xtest.fake_input(self.dpy, X.ButtonRelease, button)
        for c in reversed(codes):
            xtest.fake_input(self.dpy, X.KeyRelease, c)
        self.dpy.sync()
        self.settle()

    NAMED = {" ": "space", "\n": "Return", "/": "slash", ".": "period", "-": "minus", "_": "underscore",
             ":": "colon", "*": "asterisk", "#": "numbersign", "=": "equal", "+": "plus", ",": "comma",
             "|": "bar", "!": "exclam", "?": "question", "(": "parenleft", ")": "parenright"}

    def type(self, text):
        for ch in text:
            self.key(self.NAMED.get(ch, ch))
        self.settle()

    def select_all_and_type(self, text):
        self.key("a", ("Control_L",))
        self.type(text)

    # -- answers to the program's questions
    def answer(self, title, choice, besides=()):
        """Answers the message box with that title: "yes", "no", "cancel" or "ok".
        besides: other open windows of the same title (the dialog that asks)."""
        box = self.wait_window(title, exclude=[self.win, *besides])
        self.wait_focus(box)
        if choice == "yes":
            self.key("y", ("Alt_L",))
        elif choice == "no":
            self.key("n", ("Alt_L",))
        elif choice == "save":
            self.key("s", ("Alt_L",))
        elif choice == "discard":
            self.key("d", ("Alt_L",))
        elif choice == "ok":
            self.key("Return")
        else:
            self.key("Escape")
        self.window_gone(box)
        self.settle()

    def message(self, title, besides=()):
        """A shot of the message box with that title, once it has settled."""
        box = self.wait_window(title, exclude=[self.win, *besides])
        self.wait_focus(box)
        self.settle(w=box)
        return self.shot(box)

    def wait_focus(self, w, timeout=10):
        """Waits until the keyboard goes to w or a window inside it."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.check_running()
            focus = self.dpy.get_input_focus().focus
            while isinstance(focus, type(w)) and focus.id not in (w.id, self.root.id):
                parent = focus.query_tree().parent
                if parent.id == 0:
                    break
                focus = parent
            if isinstance(focus, type(w)) and focus.id == w.id:
                return
            time.sleep(0.02)
        raise E2EError("window %r never got the keyboard" % w.get_wm_name())

    def choose_file(self, title, path, confirm=None):
        """Types a path into the open or save dialog titled title and confirms it;
        confirm answers the dialog's own question (replace) when it asks."""
        dialog = self.wait_window(title)
        self.wait_focus(dialog)
        self.settle(w=dialog)
        self.type(path)
        self.key("Return")
        if confirm:
            self.answer(title, confirm, besides=[dialog])
        self.window_gone(dialog)
        self.settle()

    # -- output
    def shot(self, w=None):
        x, y, width, height = self.geometry(w)
        img = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = img.data
        rgb = bytearray(width * height * 3)
        rgb[0::3] = data[2::4]
        rgb[1::3] = data[1::4]
        rgb[2::3] = data[0::4]
        return Shot(width, height, bytes(rgb))

    def ping(self, timeout=10):
        """Waits until the program has handled every event sent before: it
        answers a window manager's ping from its event loop, in order."""
        self.pings += 1
        net_wm_ping = self.dpy.intern_atom("_NET_WM_PING")
        ev = protocol.event.ClientMessage(window=self.win, client_type=self.dpy.intern_atom("WM_PROTOCOLS"),
                                          data=(32, [net_wm_ping, self.pings, self.win.id, 0, 0]))
        self.win.send_event(ev, event_mask=X.NoEventMask)
        self.dpy.flush()
        deadline = time.time() + timeout
        while time.time() < deadline:
            while self.dpy.pending_events():
                e = self.dpy.next_event()
                if (e.type == X.ClientMessage and e.data[1][0] == net_wm_ping
                        and e.data[1][1] == self.pings):
                    return
            self.check_running()
            time.sleep(0.01)
        raise E2EError("glyphmill did not answer a ping within %ss: it is busy or hung" % timeout)

    def settle(self, timeout=5.0, w=None):
        """Waits until the program is idle and the window (the main one unless
        named) has stopped changing."""
        self.ping()
        deadline = time.time() + timeout
        last = None
        time.sleep(0.05)
        while time.time() < deadline:
            self.check_running()
            now = self.shot(w).masked(self.moving if w is None else ()).rgb
            if now == last:
                return
            last = now
            time.sleep(0.08)

    def wait_shot(self, region, condition, what, timeout=10):
        """The first crop of the window to region for which condition holds."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.check_running()
            crop = self.shot().crop(*region)
            if condition(crop):
                return crop
            time.sleep(0.03)
        raise E2EError("the window never showed %s" % what)

    def expect_image(self, name, shot):
        """Compares a shot with the kept reference image tests/e2e/ref/<name>.png, exactly."""
        path = os.path.join(REF_DIR, name + ".png")
        if UPDATE:
            shot.save(path)
            return
        if not os.path.exists(path):
            raise E2EError("no reference image %s (run with GLYPHMILL_E2E_UPDATE=1 and look at it)" % path)
        ref = Shot(*read_png(path))
        diff = shot.differing(ref)
        if diff != 0:
            got = os.path.join(tempfile.gettempdir(), "glyphmill-e2e-" + name + ".png")
            shot.save(got)
            raise E2EError("%s differs from its reference in %s pixels; this run's image: %s" % (name, diff, got))

    # -- life
    def check_running(self):
        if self.proc.poll() is not None:
            raise E2EError("glyphmill ended unexpectedly with status %s:\n%s" % (self.proc.returncode, self.output()))

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def close(self):
        """Asks the window to close, as the close box does."""
        wm_protocols = self.dpy.intern_atom("WM_PROTOCOLS")
        wm_delete = self.dpy.intern_atom("WM_DELETE_WINDOW")
        ev = protocol.event.ClientMessage(window=self.win, client_type=wm_protocols,
                                          data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
        self.win.send_event(ev, event_mask=X.NoEventMask)
        self.dpy.sync()

    def wait_exit(self, timeout=10):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            raise E2EError("glyphmill did not end within %ss of the close" % timeout)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if not self.log.closed:
            self.log.close()
        if self.own_data:
            shutil.rmtree(self.data_home, True)
        if self.own_config:
            shutil.rmtree(self.config_home, True)

    def title(self):
        """The main window's title as the window system has it ("*" the changed mark)."""
        return self.win.get_wm_name()

    def wait_title(self, title, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.check_running()
            if self.title() == title:
                return
            time.sleep(0.03)
        raise E2EError("the title is %r, not %r" % (self.title(), title))

    def top_titles(self):
        return [name for _, name in self.top_windows()]

    # -- the clipboard, as another program reads it
    def clipboard_text(self, timeout=10):
        """The clipboard's text as UTF-8 bytes, asked of its owner."""
        atom = self.dpy.intern_atom
        into = atom("GLYPHMILL_E2E_CLIPBOARD")
        asker = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        try:
            asker.convert_selection(atom("CLIPBOARD"), atom("UTF8_STRING"), into, X.CurrentTime)
            self.dpy.flush()
            deadline = time.time() + timeout
            while time.time() < deadline:
                while self.dpy.pending_events():
                    e = self.dpy.next_event()
                    if e.type == X.SelectionNotify and e.requestor.id == asker.id:
                        if e.property == X.NONE:
                            raise E2EError("the clipboard holds no UTF-8 text")
                        value = asker.get_full_property(into, X.AnyPropertyType)
                        return bytes(value.value) if value else b""
                self.check_running()
                time.sleep(0.01)
            raise E2EError("the clipboard's owner did not answer")
        finally:
            asker.destroy()
            self.dpy.sync()

    # -- drag and drop, as a file manager does it (XDND version 5)
    def drop_file(self, path, x, y):
        """Drags the file from a window of our own and drops it at (x, y) of
        the main window; returns whether the program took the drop."""
        atom = self.dpy.intern_atom
        uri_list = atom("text/uri-list")
        selection = atom("XdndSelection")
        source = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        source.set_selection_owner(selection, X.CurrentTime)
        self.dpy.sync()
        ox, oy = self.origin()

        def send(kind, data):
            ev = protocol.event.ClientMessage(window=self.win, client_type=atom(kind), data=(32, data))
            self.win.send_event(ev, event_mask=X.NoEventMask)
            self.dpy.flush()

        def wait_for(kind, timeout=10):
            """Answers selection requests while waiting for the XDND message kind."""
            deadline = time.time() + timeout
            while time.time() < deadline:
                while self.dpy.pending_events():
                    e = self.dpy.next_event()
                    if e.type == X.SelectionRequest:
                        data = ("file://" + path + "\r\n").encode()
                        e.requestor.change_property(e.property, e.target, 8, data)
                        notify = protocol.event.SelectionNotify(time=e.time, requestor=e.requestor,
                                                                selection=e.selection, target=e.target,
                                                                property=e.property)
                        e.requestor.send_event(notify)
                        self.dpy.flush()
                    elif e.type == X.ClientMessage and e.client_type == atom(kind):
                        return e
                self.check_running()
                time.sleep(0.01)
            raise E2EError("no %s came from the program" % kind)

        self.move(x, y)
        send("XdndEnter", [source.id, 5 << 24, uri_list, 0, 0])
        send("XdndPosition", [source.id, 0, ((ox + x) << 16) | (oy + y), X.CurrentTime, atom("XdndActionCopy")])
        status = wait_for("XdndStatus")
        accepted = bool(status.data[1][1] & 1)
        if accepted:
            send("XdndDrop", [source.id, 0, X.CurrentTime, 0, 0])
            wait_for("XdndFinished")
        else:
            send("XdndLeave", [source.id, 0, 0, 0, 0])
        source.destroy()
        self.dpy.sync()
        return accepted
