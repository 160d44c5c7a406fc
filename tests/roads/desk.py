"""A desk for one road: a display of its own, a copy of the Wine prefix with an
empty user profile, the program's folder inside it, and real input through
the X server (xdotool). Pixels are read back from the display.

Nothing here calls into the program: it is started as a user starts it and
seen only through the screen and the files it writes."""
import ctypes
import os
import re
import resource
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import zlib

LINK_PREFIX = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                           "scripts", "link-prefix.sh")

SCREEN_W, SCREEN_H = 1280, 800


class RoadFailure(Exception):
    pass


# --- pixels -----------------------------------------------------------------

class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Shot:
    """The screen (or a part of it) as 32-bit BGRX rows."""

    def __init__(self, x, y, w, h, data, stride):
        self.x, self.y, self.w, self.h, self.data, self.stride = x, y, w, h, data, stride

    def rgb(self, x, y):
        """The colour at screen point (x, y) as 0xRRGGBB."""
        o = (y - self.y) * self.stride + (x - self.x) * 4
        return self.data[o + 2] << 16 | self.data[o + 1] << 8 | self.data[o]

    def region(self, x, y, w, h):
        """The bytes of a screen rectangle, for comparing two shots."""
        rows = []
        for r in range(y - self.y, y - self.y + h):
            o = r * self.stride + (x - self.x) * 4
            rows.append(self.data[o:o + w * 4])
        return b"".join(rows)

    def changed_box(self, other, x, y, w, h):
        """The bounding box (x, y, w, h) of the pixels of a rectangle that differ
        from another shot, or None."""
        top = bottom = left = right = None
        for r in range(y, y + h):
            a, b = self.region(x, r, w, 1), other.region(x, r, w, 1)
            if a == b:
                continue
            cols = [c for c in range(w) if a[4 * c:4 * c + 3] != b[4 * c:4 * c + 3]]
            if not cols:  # only the padding bytes differ
                continue
            top = r if top is None else top
            bottom = r
            left = min(cols) if left is None else min(left, min(cols))
            right = max(cols) if right is None else max(right, max(cols))
        if top is None:
            return None
        return (x + left, top, right - left + 1, bottom - top + 1)

    def count(self, x, y, w, h, pred):
        """How many pixels of a screen rectangle satisfy pred(0xRRGGBB)."""
        n = 0
        for r in range(y, y + h):
            for c in range(x, x + w):
                if pred(self.rgb(c, r)):
                    n += 1
        return n

    def png(self, path):
        raw = bytearray()
        for r in range(self.h):
            row = self.data[r * self.stride:r * self.stride + self.w * 4]
            raw.append(0)
            rgb = bytearray(self.w * 3)
            rgb[0::3] = row[2::4]
            rgb[1::3] = row[1::4]
            rgb[2::3] = row[0::4]
            raw += rgb

        def chunk(kind, body):
            c = kind + body
            return struct.pack(">I", len(body)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(bytes(raw), 1)) + chunk(b"IEND", b""))


class _Display:
    def __init__(self, name):
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(_XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                                            ctypes.POINTER(ctypes.c_int)]
        self.dpy = self.x11.XOpenDisplay(name.encode())
        if not self.dpy:
            raise RoadFailure(f"cannot open display {name}")
        self.root = self.x11.XDefaultRootWindow(self.dpy)

    def grab(self, x=0, y=0, w=SCREEN_W, h=SCREEN_H):
        img = self.x11.XGetImage(self.dpy, self.root, x, y, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        if not img:
            raise RoadFailure("XGetImage failed")
        stride = img.contents.bytes_per_line
        data = ctypes.string_at(img.contents.data, stride * h)
        self.x11.XDestroyImage(img)
        return Shot(x, y, w, h, data, stride)

    def keyboard_holder(self):
        """The window the X server gives the keys to: 0 for none, 1 for the
        window under the pointer, else a window's id (the root's included)."""
        window, revert = ctypes.c_ulong(), ctypes.c_int()
        self.x11.XGetInputFocus(self.dpy, ctypes.byref(window), ctypes.byref(revert))
        return window.value

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


# --- the desk -----------------------------------------------------------------

class Window:
    def __init__(self, wid, name, x, y, w, h):
        self.wid, self.name, self.x, self.y, self.w, self.h = wid, name, x, y, w, h

    def __repr__(self):
        return f"<{self.name!r} {self.w}x{self.h}+{self.x}+{self.y}>"


class Desk:
    """One road's own display, prefix, program folder and output folder."""

    def __init__(self, road, exe, prefix, out, locale_dir=None):
        self.road = road
        self.out = out
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        self.step = 0
        self.t0 = time.monotonic()
        self.tmp = tempfile.mkdtemp(prefix=f"lm-road-{road}-")
        self.mounts = []
        self.procs = []
        self.xvfb = None
        self.display = None
        self.dpy = None
        try:
            self._start_display()
            self.prefix = os.path.join(self.tmp, "prefix")
            # Linked, not copied: a second of work instead of 700 MB. But the
            # registry's files are copied: the wineserver writes a file of
            # several links in place, so a road would write the build's prefix
            # and another road could copy it half written.
            # Files other tests make and remove in the build's prefix meanwhile
            # may go mid-copy: the script lets that pass.
            subprocess.run([LINK_PREFIX, prefix, self.prefix], check=True)
            for name in os.listdir(self.prefix):
                if name.endswith(".reg"):
                    path = os.path.join(self.prefix, name)
                    os.unlink(path)
                    shutil.copy2(os.path.join(prefix, name), path)
            # Only the prefix's own drives: a test that gives the build's prefix
            # another drive for a while (the gallery's drive E:) would otherwise
            # lend this road a folder that outlives it and other runs share.
            devices = os.path.join(self.prefix, "dosdevices")
            for name in os.listdir(devices):
                if len(name) == 2 and name[1] == ":" and name not in ("c:", "z:"):
                    os.remove(os.path.join(devices, name))
            users = os.path.join(self.prefix, "drive_c", "users")
            for user in os.listdir(users):
                # An empty profile: nothing of an earlier start of the program.
                for sub in ("AppData/Roaming/Quorvan", "AppData/Local/Quorvan", "Quorvan"):
                    shutil.rmtree(os.path.join(users, user, sub), ignore_errors=True)
                if os.path.isdir(os.path.join(users, user, "AppData", "Roaming")) and user != "Public":
                    self.user_dir = os.path.join(users, user)
            self.program_dir = os.path.join(self.prefix, "drive_c", "Lumatra")
            os.makedirs(self.program_dir)
            app = os.path.dirname(exe)
            for item in ("Lumatra.exe", "Skin", "Media"):
                subprocess.run(["cp", "-al", os.path.join(app, item), self.program_dir], check=True)
            self.files = os.path.join(self.prefix, "drive_c", "RoadFiles")
            os.makedirs(self.files)
            self.env = dict(os.environ)
            self.env.update(DISPLAY=self.display, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                            WINEDLLOVERRIDES="mscoree,mshtml=", LANG="C.UTF-8")
            self.env.pop("LC_ALL", None)
            if locale_dir:
                self.env.update(LOCPATH=locale_dir, LANG="zh_CN.UTF-8", LC_ALL="zh_CN.UTF-8")
        except BaseException:
            self.close()
            raise

    # -- set-up and tear-down
    def _start_display(self):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24",
                                      "-nolisten", "tcp", "-noreset"], pass_fds=(w,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            line = f.readline().strip()
        if not line.isdigit():
            raise RoadFailure("Xvfb did not start")
        self.display = ":" + line
        self.dpy = _Display(self.display)

    def close(self):
        if getattr(self, "env", None):
            subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for p in self.procs:
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
        for m in self.mounts:
            subprocess.run(["umount", "-l", m], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if self.dpy:
            self.dpy.close()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)

    # -- paths
    def win_path(self, path):
        """The Windows name of a file inside the prefix's drive C."""
        drive_c = os.path.join(self.prefix, "drive_c")
        rel = os.path.relpath(path, drive_c)
        if rel.startswith(".."):
            raise RoadFailure(f"{path} is outside drive C")
        return "C:\\" + rel.replace("/", "\\")

    # -- the program
    def start(self, *args, file_size_limit=None):
        """Starts Lumatra.exe with the given (Windows) arguments."""
        exe = os.path.join(self.program_dir, "Lumatra.exe")
        log = open(os.path.join(self.out, f"wine-{len(self.procs)}.log"), "wb")

        def limit():
            if file_size_limit:
                # A write past the limit fails with EFBIG instead of ending the process.
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

        p = subprocess.Popen(["wine", exe, *args], env=self.env, stdin=subprocess.DEVNULL, stdout=log,
                             stderr=subprocess.STDOUT, preexec_fn=limit)
        self.procs.append(p)
        return p

    def wait_exit(self, proc, timeout=30):
        try:
            return proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.shot("still-running")
            raise RoadFailure("the program did not end")

    # -- windows
    def windows(self, pattern="."):
        """The visible top-level windows whose title matches the regular expression."""
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern], env=self.env,
                           capture_output=True, text=True)
        found = []
        for wid in r.stdout.split():
            name = subprocess.run(["xdotool", "getwindowname", wid], env=self.env, capture_output=True,
                                  text=True, errors="replace").stdout.rstrip("\n")
            geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=self.env,
                                 capture_output=True, text=True).stdout
            v = dict(line.split("=", 1) for line in geo.split() if "=" in line)
            try:
                found.append(Window(wid, name, int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])))
            except (KeyError, ValueError):
                continue
        return [w for w in found if w.w > 1 and w.h > 1]

    def _poll(self, probe, timeout, failure):
        """probe() every 50 ms until it gives something true, which is
        returned; after timeout seconds the screen is kept and failure()
        says why the road ends."""
        end = time.monotonic() + timeout
        while True:
            found = probe()
            if found:
                return found
            if time.monotonic() > end:
                self.shot("timeout")
                raise RoadFailure(failure())
            time.sleep(0.05)

    def wait_window(self, pattern, timeout=30, min_w=50, what=None):
        """The first visible window of that title (at least min_w wide)."""
        found = self._poll(lambda: [w for w in self.windows(pattern) if w.w >= min_w], timeout,
                           lambda: f"no window {what or pattern!r} within {timeout} s; windows: {self.windows()}")
        return found[0]

    def wait_no_window(self, pattern, timeout=30, min_w=50):
        """Waits until no window of that title is on the screen, then until the
        screen where each one stood no longer shows it: without a window
        manager the X server keeps a closed window's pixels until what lay
        under it repaints, which a loaded machine does late, and a grab taken
        before would see the closed window."""
        stood = {}  # window id -> (its rectangle on the screen, a shot while it stood)

        def gone():
            # The shot before the list: a window listed after it was on the
            # screen when it was taken.
            shot = self.grab()
            left = [w for w in self.windows(pattern) if w.w >= min_w]
            for w in left:
                if w.wid not in stood:
                    x, y = max(0, w.x), max(0, w.y)
                    r = (x, y, min(SCREEN_W, w.x + w.w) - x, min(SCREEN_H, w.y + w.h) - y)
                    if r[2] > 0 and r[3] > 0:
                        stood[w.wid] = (r, shot)
            return not left

        self._poll(gone, timeout, lambda: f"window {pattern!r} is still there after {timeout} s")
        for (x, y, w, h), shot in stood.values():
            # Its edges are what tells: a window's frame differs from what lies
            # under it on all four sides.
            def repainted(s):
                box = s.changed_box(shot, x, y, w, h)
                return box is not None and box[2] >= w * 0.8 and box[3] >= h * 0.8
            self.wait_until(repainted, f"the screen under the closed window {pattern!r} repainted", timeout)
            self.wait_steady((x, y, w, h), f"the screen under the closed window {pattern!r}", timeout)

    # -- pixels
    def grab(self, x=0, y=0, w=SCREEN_W, h=SCREEN_H):
        return self.dpy.grab(x, y, w, h)

    def wait_until(self, test, what, timeout=30):
        """Polls test(shot) on fresh screen grabs until it is true."""
        end = time.monotonic() + timeout
        while True:
            s = self.grab()
            if test(s):
                return s
            if time.monotonic() > end:
                self.shot("timeout")
                raise RoadFailure(f"timed out waiting for {what}")
            time.sleep(0.03)

    def wait_change(self, rect, before, what, timeout=30):
        """Waits until a screen rectangle differs from the shot before by more
        than a text caret's blink."""
        return self.wait_until(lambda s: not same_but_caret(s, before, rect), what, timeout)

    def wait_steady(self, rect, what, timeout=30, polls=4):
        """Waits until a screen rectangle stays the same over a few grabs 50 ms
        apart, and returns a shot of the whole screen. A text caret blinking
        inside the rectangle does not count as a change: under load a grab can
        take longer than the caret stays on or off, so that equal grabs would
        never follow each other. Only the rectangle is grabbed meanwhile."""
        x, y, w, h = rect
        last, same = None, 0
        end = time.monotonic() + timeout
        while True:
            cur = self.grab(x, y, w, h)
            same = same + 1 if last is not None and same_but_caret(cur, last, rect) else 0
            last = cur
            if same >= polls:
                return self.grab()
            if time.monotonic() > end:
                self.shot("timeout")
                raise RoadFailure(f"{what} did not settle")
            time.sleep(0.05)

    def act(self, action, rect, what, timeout=30):
        """An input whose effect shows in a screen rectangle: done, then waited
        for until the rectangle differs from before and has settled."""
        before = self.grab()
        action()
        self.wait_change(rect, before, what, timeout)
        return self.wait_steady(rect, what)

    def wait_focus(self, window, what, timeout=30):
        """Waits until the X server gives the keyboard to the window."""
        def focused():
            r = subprocess.run(["xdotool", "getwindowfocus"], env=self.env, capture_output=True, text=True)
            return r.stdout.strip() == window.wid

        self._poll(focused, timeout, lambda: f"timed out waiting for {what}")

    def wait_keys_on_a_window(self, what, timeout=30):
        """Waits until the X server gives the keys to a window again: a window
        that held them went, and they fell to the bare root window, where no
        program hears them (a hotkey included) until one asks for them."""
        self._poll(lambda: self.dpy.keyboard_holder() not in (0, 1, self.dpy.root), timeout,
                   lambda: f"the keys stayed on the bare root window {what}")

    def give_keyboard(self, window, what):
        """Gives the keyboard to a window the program has just opened (a
        message box, a dialog), as a window manager gives it to the active
        window; Wine asks the X server for it itself, but a request dated
        before the last input is ignored."""
        self._xdo("windowfocus", "--sync", window.wid)
        self.wait_focus(window, what)

    def wait_title(self, pattern, other_than, timeout=30, min_w=50, what=None):
        """The first visible window of that title whose title is no longer
        other_than (a window that renamed itself)."""
        found = self._poll(lambda: [w for w in self.windows(pattern) if w.w >= min_w and w.name != other_than],
                           timeout, lambda: f"no window {what or pattern!r} other than {other_than!r} within "
                                            f"{timeout} s; windows: {self.windows()}")
        return found[0]

    def shot(self, name):
        """Keeps the whole screen of this step in the output folder."""
        self.step += 1
        safe = re.sub(r"[^A-Za-z0-9_-]+", "-", name)
        path = os.path.join(self.out, f"{self.step:02d}-{safe}.png")
        self.grab().png(path)
        print(f"{time.monotonic() - self.t0:6.1f} s  step {self.step:02d} {name}", flush=True)
        return path

    # -- input
    def _xdo(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True)

    def move(self, x, y):
        self._xdo("mousemove", "--sync", str(x), str(y))

    def click_here(self, button=1):
        """A click where the pointer is (a move there first would wait for a
        move that never comes)."""
        self._xdo("click", str(button))

    def click(self, x, y, button=1, repeat=1):
        self._xdo("mousemove", "--sync", str(x), str(y), "click", "--repeat", str(repeat), "--delay", "80",
                  str(button))

    def drag(self, x1, y1, x2, y2, steps=8, shows=None, what="the drag", then=()):
        """Presses the left button at (x1, y1), moves in steps to (x2, y2) and
        lets go. With shows (a screen rectangle), the button is held after the
        first step until the rectangle shows the drag under way: the program
        has taken the press before the rest of the way. Then (xdotool's
        commands) follows the release at once, as a quick user's next input."""
        def step(i):
            return ["mousemove", "--sync", str(x1 + (x2 - x1) * i // steps), str(y1 + (y2 - y1) * i // steps)]

        before = self.grab() if shows else None
        self._xdo("mousemove", "--sync", str(x1), str(y1), "mousedown", "1", *step(1))
        if shows:
            self.wait_change(shows, before, what)
        args = []
        for i in range(2, steps + 1):
            args += step(i)
        self._xdo(*args, "mouseup", "1", *then)

    def press(self, x, y, button=1):
        """Presses the button at (x, y) and holds it: release() lets it go."""
        self._xdo("mousemove", "--sync", str(x), str(y), "mousedown", str(button))

    def release(self, button=1):
        """Lets go of a button held where the pointer is."""
        self._xdo("mouseup", str(button))

    def key(self, *keys):
        self._xdo("key", "--delay", "30", *keys)

    def type(self, text):
        self._xdo("type", "--delay", "20", text)

    # -- the disk
    def small_disk(self, name, size_kb):
        """A folder on a file system of its own of that size: a tmpfs where
        this user may mount one, otherwise None (the caller limits file sizes)."""
        path = os.path.join(self.prefix, "drive_c", name)
        os.makedirs(path, exist_ok=True)
        if os.environ.get("LM_ROADS_NO_TMPFS"):  # to try the other way by hand
            return None
        try:
            r = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size_kb}k", "tmpfs", path],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except OSError:
            return None
        if r.returncode != 0:
            return None
        self.mounts.append(path)
        return path

    def read_only(self, path):
        """The folder at path, as it is, made read-only for every process (as
        root too) by a read-only mount of itself; false where this user may
        not mount."""
        for args in (["--bind", path, path], ["-o", "remount,ro,bind", path]):
            r = subprocess.run(["mount", *args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if r.returncode != 0:
                if args[0] != "--bind":
                    subprocess.run(["umount", "-l", path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                return False
        self.mounts.append(path)
        return True


# A text caret: a bar at most this wide and this high.
CARET_W, CARET_H = 2, 32


def same_but_caret(a, b, rect):
    """Whether two shots show a screen rectangle alike, a caret that blinked
    between them aside (all the pixels that differ form one thin upright bar)."""
    x, y, w, h = rect
    if a.region(x, y, w, h) == b.region(x, y, w, h):
        return True
    box = a.changed_box(b, x, y, w, h)
    return box is None or (box[2] <= CARET_W and box[3] <= CARET_H)


def close_to(a, b, tol=24):
    return all(abs((a >> s & 255) - (b >> s & 255)) <= tol for s in (0, 8, 16))
