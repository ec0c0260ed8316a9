"""Runs the game as a user does, in a private X server with its own session
and accessibility buses, and drives it only from outside: the mouse and the
keyboard through xdotool, the picture through the X server's pixels, and the
controls through AT-SPI, as a screen reader sees them.

Every process started here runs in a process group of its own and is stopped
by its id when the desktop is closed, however the test ends."""

import atexit
import ctypes
import math
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import sysconfig
import tempfile
import time
import warnings

# Noise from the introspection bindings, not from the game.
warnings.filterwarnings("ignore", category=ImportWarning)
warnings.filterwarnings("ignore", message=r"Atspi\..* is deprecated")

# What the tests run, and the Debian package each comes in.
TOOLS = {
    "Xvfb": "xvfb",
    "xdotool": "xdotool",
    "xrdb": "x11-xserver-utils",
    "dbus-daemon": "dbus-daemon",
    "/usr/libexec/at-spi-bus-launcher": "at-spi2-core",
    "/usr/libexec/at-spi2-registryd": "at-spi2-core",
}
_MULTIARCH = sysconfig.get_config_var("MULTIARCH") or "x86_64-linux-gnu"
# What the suites under a window manager and on Wayland run besides.
OPENBOX_TOOLS = {"openbox": "openbox"}
WAYLAND_TOOLS = {
    "weston": "weston",
    "weston-screenshooter": "weston",
    "/usr/lib/%s/girepository-1.0/GdkPixbuf-2.0.typelib" % _MULTIARCH: "gir1.2-gdkpixbuf-2.0",
    "/usr/lib/%s/qt6/plugins/platforms/libqwayland-generic.so" % _MULTIARCH: "qt6-wayland",
}

# Colours of the picture.
PINK = (0xFF, 0xC0, 0xC0)
GREY = (0x80, 0x80, 0x80)
BLUE = (0x92, 0xA9, 0xC5)

# The window in points.
GRID_LEFT, GRID_TOP, CELL = 72, 42, 24
CLIENT = (242.4, 180.6)
SHUFFLE_RECT = (90, 6, 48, 18)
LABEL_RECT = (102, 150, 60, 18)
SHUFFLE = "Смешать"
EMPTY = "пустая клетка"  # the empty cell's accessible name
TITLE = "Пятнашки"
# The opening board, row by row; '' is the empty cell.
OPENING = (("", "1", "2", "3"), ("4", "5", "6", "7"), ("8", "9", "10", "11"), ("12", "13", "14", "15"))


def cell_rect(col, row):
    return (GRID_LEFT + CELL * col, GRID_TOP + CELL * row, CELL, CELL)


def cell_colour(region):
    """What most of a cell's pixels (x, y, colour) show: "P" pink, "G" grey, or "?"."""
    pixels = list(region)
    counts = {PINK: 0, GREY: 0}
    for _, _, c in pixels:
        if c in counts:
            counts[c] += 1
    return "P" if counts[PINK] > len(pixels) / 2 else "G" if counts[GREY] > len(pixels) / 2 else "?"


class Failure(Exception):
    pass


def program():
    """The game under test, named by the BRIKATO environment variable."""
    path = os.environ.get("BRIKATO", "")
    if not os.access(path, os.X_OK):
        raise Failure("BRIKATO=%r does not name the built game (build/release/app/brikato)" % path)
    return path


_open = []  # the desktops to stop if the test is interrupted


def _close_all():
    for desktop in list(_open):
        desktop.close()


def _interrupted(signum, frame):
    _close_all()
    os._exit(128 + signum)


atexit.register(_close_all)


def need_tools(tools=None):
    """Checks that what a suite runs is installed: TOOLS, the Python modules,
    and `tools`, a mapping of more programs (names or absolute paths) to the
    Debian packages they come in.

    This is the one place that decides what a missing tool means for the
    Python tests; call it before starting anything else. Normally the suite
    reports itself skipped: it prints "skipped: needs <packages>" and the
    process exits with status 77, which ctest counts as skipped
    (SKIP_RETURN_CODE in tests/e2e/CMakeLists.txt), so that a distribution's
    build runs ctest with what it has. With the environment variable
    BRIKATO_REQUIRE_ALL_TOOLS set to anything but the empty string, as
    scripts/test sets it, a missing tool raises Failure instead: where we
    test, nothing is skipped. The ctest tests and GoogleTest cases follow the
    same variable (cmake/MissingTool.cmake, tests/needs_tool.h)."""
    missing, packages = [], []
    for tool, package in {**TOOLS, **(tools or {})}.items():
        if not (os.access(tool, os.R_OK if tool.endswith((".so", ".typelib")) else os.X_OK) if tool.startswith("/") else shutil.which(tool)):
            missing.append("%s (Debian package %s)" % (tool, package))
            packages.append(package)
    for module, package in (("gi", "python3-gi"), ("Xlib", "python3-xlib")):
        try:
            __import__(module)
        except ImportError:
            missing.append("Python module %s for %s (Debian package %s)" % (module, sys.executable, package))
            packages.append(package)
    if not packages:
        import gi

        try:
            gi.require_version("Atspi", "2.0")
        except ValueError:
            missing.append("the Atspi 2.0 introspection data (Debian package gir1.2-atspi-2.0)")
            packages.append("gir1.2-atspi-2.0")
    if not missing:
        return
    if os.environ.get("BRIKATO_REQUIRE_ALL_TOOLS"):
        raise Failure("missing: " + "; ".join(missing) + " -- scripts/setup installs them")
    print("skipped: needs %s (missing: %s)" % (" ".join(dict.fromkeys(packages)), "; ".join(missing)), flush=True)
    _close_all()
    sys.stderr.flush()
    # Not SystemExit: unittest would count that as an error of the test.
    os._exit(77)


def wait_for(what, probe, timeout=20.0, interval=0.05):
    """Calls probe until it returns something true, then returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def settle(probe, quiet=0.5, timeout=5.0):
    """Returns probe's value once it has stayed the same for `quiet` seconds."""
    deadline = time.monotonic() + timeout
    last, since = probe(), time.monotonic()
    while time.monotonic() < deadline and time.monotonic() - since < quiet:
        time.sleep(0.05)
        value = probe()
        if value != last:
            last, since = value, time.monotonic()
    return last


def qround(v):
    """Rounds half away from zero, as Qt does."""
    return math.floor(v + 0.5)


def _libc():
    return ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    # A process left behind by a test killed outright is told to stop too
    # (by SIGTERM, so that it can stop what it started in turn).
    _libc().prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def _reap():
    """Collects the exit status of processes orphaned to this one."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def _children():
    """Maps each process id to the ids of its children."""
    tree = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            tree.setdefault(ppid, []).append(int(entry))
    return tree


class Desktop:
    """An X server with a session bus and the accessibility bus on it, with
    accessibility switched on as a screen reader does. One per process: the
    AT-SPI client library stays with the first accessibility bus it finds."""

    def __init__(self):
        need_tools()
        # What the buses start and leave behind comes back to this process,
        # to be stopped and collected here rather than by init.
        _libc().prctl(36, 1)  # PR_SET_CHILD_SUBREAPER
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(sig, _interrupted)
        _open.append(self)
        self.dir = tempfile.mkdtemp(prefix="brikato-e2e-")
        self.procs = []
        self.launches = 0
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("QT_", "DBUS_", "AT_SPI", "XDG_", "DISPLAY", "WAYLAND", "NO_AT_BRIDGE"))}
        runtime = os.path.join(self.dir, "runtime")
        os.mkdir(runtime, 0o700)
        self.env.update(XDG_RUNTIME_DIR=runtime, GSETTINGS_BACKEND="memory")
        try:
            self._start_x()
            self._start_buses()
        except BaseException:
            self.close()
            raise

    # -- processes -------------------------------------------------------
    def start(self, name, argv, env=None, pass_fds=()):
        log = open(os.path.join(self.dir, name + ".log"), "ab")
        try:
            proc = subprocess.Popen(argv, env=env or self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                    pass_fds=pass_fds, start_new_session=True, preexec_fn=_die_with_parent)
        finally:
            log.close()
        self.procs.append(proc)
        return proc

    def log(self, name):
        try:
            with open(os.path.join(self.dir, name + ".log"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def stop(self, proc):
        """Stops a process, its process group and whatever it started."""
        tree = _children()
        family, todo = [], [proc.pid]
        while todo:
            pid = todo.pop()
            family.append(pid)
            todo.extend(tree.get(pid, []))
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid in family:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            try:
                os.killpg(proc.pid, sig)
            except (ProcessLookupError, PermissionError):
                pass
            try:
                proc.wait(timeout=3)
                break
            except subprocess.TimeoutExpired:
                continue
        if proc in self.procs:
            self.procs.remove(proc)
        _reap()

    def close(self):
        for proc in reversed(list(self.procs)):
            self.stop(proc)
        shutil.rmtree(self.dir, ignore_errors=True)
        if self in _open:
            _open.remove(self)

    # -- the X server and the buses --------------------------------------
    def _read_line(self, fd, proc, timeout=15):
        data = b""
        deadline = time.monotonic() + timeout
        try:
            while not data.endswith(b"\n") and time.monotonic() < deadline:
                if select.select([fd], [], [], 0.1)[0]:
                    chunk = os.read(fd, 4096)
                    if not chunk:
                        break
                    data += chunk
                elif proc.poll() is not None:
                    break
        finally:
            os.close(fd)
        return data.decode().strip()

    def _start_x(self):
        r, w = os.pipe()
        proc = self.start("xvfb", ["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                          pass_fds=(w,))
        os.close(w)
        number = self._read_line(r, proc)
        if not number.isdigit():
            raise Failure("Xvfb did not start:\n" + self.log("xvfb"))
        self.display = ":" + number
        self.env["DISPLAY"] = self.display

    def _start_buses(self):
        r, w = os.pipe()
        proc = self.start("dbus", ["dbus-daemon", "--session", "--nofork", "--print-address=%d" % w,
                                   "--address=unix:dir=" + self.dir], pass_fds=(w,))
        os.close(w)
        address = self._read_line(r, proc)
        if not address:
            raise Failure("the session bus did not start:\n" + self.log("dbus"))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # This process is the assistive technology: it talks to both buses.
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "GSETTINGS_BACKEND"):
            os.environ[key] = self.env[key]
        from gi.repository import Gio, GLib

        def connect(address):
            return Gio.DBusConnection.new_for_address_sync(
                address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
                Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

        def call(bus, name, path, interface, method, args=None):
            return bus.call_sync(name, path, interface, method, args, None, 0, 5000, None).unpack()

        def owned(bus, name):
            return call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                        GLib.Variant("(s)", (name,)))[0]

        session = connect(address)
        launcher = self.start("at-spi-bus", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        wait_for("the accessibility bus launcher (org.a11y.Bus)",
                 lambda: owned(session, "org.a11y.Bus") or launcher.poll() is not None)
        if launcher.poll() is not None:
            raise Failure("at-spi-bus-launcher exited:\n" + self.log("at-spi-bus"))
        # What a screen reader does when it starts: accessibility is on.
        call(session, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
             GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))))
        a11y = connect(call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress")[0])
        self.start("registryd", ["/usr/libexec/at-spi2-registryd"])
        wait_for("the accessibility registry (org.a11y.atspi.Registry)",
                 lambda: owned(a11y, "org.a11y.atspi.Registry"))
        a11y.close_sync(None)
        session.close_sync(None)

    def merge_resource(self, line):
        """Merges one X resource, e.g. 'Xft.dpi: 144', into the server's database."""
        subprocess.run(["xrdb", "-nocpp", "-merge"], input=line.encode() + b"\n", env=self.env, check=True,
                       timeout=10)

    def logical_dpi(self):
        """The DPI a Qt program takes from this X server: its Xft.dpi resource,
        or 96 without one (Qt does not go by the screen's physical size)."""
        out = subprocess.run(["xrdb", "-query"], env=self.env, capture_output=True, check=True, timeout=10)
        found = re.search(r"^Xft\.dpi:\s*([0-9.]+)\s*$", out.stdout.decode(), re.M)
        return float(found.group(1)) if found else 96.0

    def xdotool(self, *args, check=True):
        try:
            out = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, timeout=20)
        except subprocess.TimeoutExpired:
            raise Failure("xdotool %s did not finish in 20 s" % " ".join(map(str, args)))
        if out.returncode and check:
            raise Failure("xdotool %s failed: %s" % (" ".join(map(str, args)), out.stderr.decode().strip()))
        return out.stdout.decode()

    def launch(self, program, **env):
        self.launches += 1
        return Game(self, program, env, "brikato-%d" % self.launches)


class Game:
    """The game's window, seen from outside."""

    def __init__(self, desktop, program, extra_env, name):
        self.desktop, self.name = desktop, name
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb", **extra_env)
        # Pixels per point: the logical DPI times Qt's scale factor.
        self.ppp = desktop.logical_dpi() / 72 * float(extra_env.get("QT_SCALE_FACTOR", 1))
        self._start(program, env)

    def _found_window(self):
        self.window = int(wait_for("the game's window", self._find_window, timeout=30)[0])
        self.seen = time.monotonic()  # the game's clock started before this

    def _start(self, program, env):
        """Starts the game and waits until its window (where the platform
        has one to find) and its buttons on the accessibility bus are there."""
        if "ASAN_OPTIONS" in env:
            # The game built with AddressSanitizer: what it finds in system
            # libraries on the way to the display is theirs, not the game's.
            env["ASAN_OPTIONS"] += ":suppressions=" + os.path.join(os.path.dirname(__file__), "asan.supp")
        self.started = time.monotonic()
        self.proc = self.desktop.start(self.name, [program], env=env)
        try:
            self._found_window()
            self.app = wait_for("the game on the accessibility bus", self._find_app, timeout=30)
            wait_for("the game's buttons on the accessibility bus", lambda: len(self._all_buttons()) == 18)
        except BaseException:
            self.desktop.stop(self.proc)
            raise

    def close(self):
        """Closes the window as a window manager's close button does; the game
        must then exit cleanly (under the sanitizers: with nothing to report)."""
        if self.proc.poll() is None:
            from Xlib import X, display, protocol

            d = display.Display(self.desktop.display)
            try:
                window = d.create_resource_object("window", self.window)
                message = protocol.event.ClientMessage(
                    window=window, client_type=d.intern_atom("WM_PROTOCOLS"),
                    data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
                window.send_event(message, event_mask=X.NoEventMask)
                d.sync()  # the server has taken the message before the connection goes
            finally:
                d.close()
            try:
                self.proc.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.desktop.stop(self.proc)
                raise Failure("the game did not exit within 30 s of its window being closed")
        self.desktop.stop(self.proc)
        log = self.desktop.log(self.name)
        if self.proc.returncode != 0 or re.search(r"Sanitizer|runtime error:", log):
            raise Failure("the game exited with status %s:\n%s" % (self.proc.returncode, log))

    def _find_window(self):
        self._alive()
        return self.desktop.xdotool("search", "--onlyvisible", "--all", "--pid", self.proc.pid,
                                    "--name", "^%s$" % TITLE, check=False).split()

    def _alive(self):
        if self.proc.poll() is not None:
            raise Failure("the game exited with status %s:\n%s" % (self.proc.returncode, self.desktop.log(self.name)))

    # -- AT-SPI ------------------------------------------------------------
    def _find_app(self):
        from gi.repository import Atspi

        self._alive()
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == self.proc.pid and app.get_child_count() > 0:
                app.set_cache_mask(Atspi.Cache.NONE)  # every question goes to the game
                return app
        return None

    def accessibles(self):
        """Every accessible object in the game, depth first."""
        self._alive()
        found = []

        def walk(acc):
            for i in range(acc.get_child_count()):
                child = acc.get_child_at_index(i)
                if child is not None:
                    found.append(child)
                    walk(child)

        walk(self.app)
        return found

    def _all_buttons(self):
        from gi.repository import Atspi

        return [a for a in self.accessibles() if a.get_role() == Atspi.Role.PUSH_BUTTON]

    def buttons(self):
        """The named push buttons by name (the empty cell under EMPTY), and
        the unnamed ones (the backdrop) under ''."""
        named, unnamed = {}, []
        for acc in self._all_buttons():
            name = acc.get_name()
            if not name:
                unnamed.append(acc)
            elif name in named:
                raise Failure("two push buttons named %r" % name)
            else:
                named[name] = acc
        named[""] = sorted(unnamed, key=lambda a: -self.extents(a)[2])
        return named

    def label(self):
        from gi.repository import Atspi

        labels = [a for a in self.accessibles() if a.get_role() == Atspi.Role.LABEL]
        if len(labels) != 1:
            raise Failure("expected one label, found %d" % len(labels))
        return labels[0]

    def label_text(self):
        return self.label().get_name()

    def clock(self):
        """The seconds the label shows, 'Сек.: N', or None if it shows something else."""
        found = re.fullmatch(r"Сек\.: (\d+)", self.label_text())
        return int(found.group(1)) if found else None

    @staticmethod
    def extents(acc):
        from gi.repository import Atspi

        r = acc.get_extents(Atspi.CoordType.SCREEN)
        return (r.x, r.y, r.width, r.height)

    @staticmethod
    def states(acc):
        s = acc.get_state_set()
        return {t.value_nick for t in s.get_states()}

    @staticmethod
    def actions(acc):
        from gi.repository import Atspi

        return [Atspi.Action.get_action_name(acc, i) for i in range(Atspi.Action.get_n_actions(acc))]

    @staticmethod
    def press(acc):
        """Presses a button through its accessible action, as a screen reader does."""
        from gi.repository import Atspi

        names = Game.actions(acc)
        for i, name in enumerate(names):
            if name.lower() in ("press", "click"):
                Atspi.Action.do_action(acc, i)
                return
        raise Failure("%r has no press action, only %s" % (acc.get_name(), names))

    def focused(self):
        """The names of the objects in the FOCUSED state."""
        from gi.repository import Atspi

        return [a.get_name() for a in self.accessibles() if a.get_state_set().contains(Atspi.StateType.FOCUSED)]

    def board(self):
        """The board as the accessibility tree tells it: rows of tile names by
        their positions, '' for the empty cell, '?' for a cell nothing covers
        and 'a|b' for one that two cover (as it may while a move is read)."""
        buttons = self.buttons()
        (backdrop,) = buttons.pop("")
        buttons.pop(SHUFFLE)
        buttons[""] = buttons.pop(EMPTY)
        gx, gy, gw, gh = self.extents(backdrop)
        grid = [["?"] * 4 for _ in range(4)]
        for name, acc in buttons.items():
            x, y, w, h = self.extents(acc)
            col, row = int((x + w / 2 - gx) * 4 // gw), int((y + h / 2 - gy) * 4 // gh)
            if not (0 <= col < 4 and 0 <= row < 4):
                raise Failure("%r at %s is off the grid %s" % (name, (x, y, w, h), (gx, gy, gw, gh)))
            grid[row][col] = name if grid[row][col] == "?" else grid[row][col] + "|" + name
        return tuple(map(tuple, grid))

    # -- the window on screen ------------------------------------------------
    def px(self, points):
        return qround(points * self.ppp)

    def rect_px(self, rect):
        """A rect in points to window pixels (left, top, right, bottom), each edge rounded."""
        left, top, width, height = rect
        return (self.px(left), self.px(top), self.px(left + width), self.px(top + height))

    def geometry(self):
        """The window's rect on the screen, in pixels: (x, y, width, height).
        Asked of the X server (xdotool's getwindowgeometry counts a window
        manager's frame in twice)."""
        from Xlib import display

        d = display.Display(self.desktop.display)
        try:
            window = d.create_resource_object("window", self.window)
            g = window.get_geometry()
            at = window.translate_coords(d.screen().root, 0, 0)
            return -at.x, -at.y, g.width, g.height
        finally:
            d.close()

    def picture(self):
        """The window's pixels, as the X server shows them."""
        from Xlib import X, display

        x, y, w, h = self.geometry()
        d = display.Display(self.desktop.display)
        try:
            image = d.screen().root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
        finally:
            d.close()
        return Picture(w, h, image.data)

    def colours(self):
        """Each cell by its pixels, rows of 'P' (mostly pink), 'G' (mostly grey) or '?'."""
        pic = self.picture()
        rows = []
        for row in range(4):
            line = ""
            for col in range(4):
                left, top, right, bottom = self.rect_px(cell_rect(col, row))
                line += cell_colour(pic.region(left + 3, top + 3, right - 3, bottom - 3))
            rows.append(line)
        return tuple(rows)

    def click_at(self, x, y):
        """Clicks the left mouse button at a point of the window, in pixels from its corner."""
        self.desktop.xdotool("mousemove", "--window", self.window, "--sync", int(x), int(y), "click", "1")

    def click(self, name):
        """Clicks the middle of the named button, where the accessibility tree says it is."""
        bx, by, bw, bh = self.extents(self.buttons()[name])
        x, y, _, _ = self.geometry()
        self.click_at(bx - x + bw // 2, by - y + bh // 2)

    def focus(self):
        """Gives the window the keyboard focus, as clicking its title would."""
        self.desktop.xdotool("windowfocus", "--sync", self.window)

    def key(self, *keys):
        self.desktop.xdotool("key", "--delay", "40", *keys)


class Picture:
    """Pixels in the X server's 32-bit BGRX layout."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def at(self, x, y):
        i = (y * self.width + x) * 4
        return (self.data[i + 2], self.data[i + 1], self.data[i])

    def region(self, left, top, right, bottom):
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                yield x, y, self.at(x, y)


class Events:
    """AT-SPI events as a screen reader gets them, e.g.
    Events('object:property-change:accessible-name'), each seen as
    (type, the source's role name, the source's name)."""

    def __init__(self, *kinds):
        from gi.repository import Atspi

        self.seen = []
        self.kinds = kinds
        self.listener = Atspi.EventListener.new(
            lambda e: self.seen.append((e.type, e.source.get_role_name(), e.source.get_name())))
        for kind in kinds:
            self.listener.register(kind)

    def wait(self, what, match, timeout=20.0):
        from gi.repository import GLib

        def probe():
            while GLib.MainContext.default().iteration(False):
                pass
            return [e for e in self.seen if match(*e)]

        return wait_for(what, probe, timeout)

    def close(self):
        for kind in self.kinds:
            self.listener.deregister(kind)


# -- a window manager and a Wayland compositor --------------------------------

OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <!-- New windows go to the free area's top-left corner, not its centre:
       a window that is centred has centred itself. -->
  <placement><policy>Smart</policy><center>no</center></placement>
  <focus><focusNew>yes</focusNew></focus>
  <theme><name>Clearlooks</name><titleLayout>NLIMC</titleLayout></theme>
  <desktops><number>1</number></desktops>
</openbox_config>
"""


def start_openbox(desktop):
    """Runs openbox on the desktop's X server with a configuration of its own,
    and waits until it manages the screen."""
    from Xlib import X, display

    rc = os.path.join(desktop.dir, "openbox-rc.xml")
    with open(rc, "w") as f:
        f.write(OPENBOX_RC)
    env = dict(desktop.env, XDG_CONFIG_HOME=os.path.join(desktop.dir, "config"))
    proc = desktop.start("openbox", ["openbox", "--sm-disable", "--config-file", rc], env=env)
    d = display.Display(desktop.display)
    try:
        check = d.intern_atom("_NET_SUPPORTING_WM_CHECK")

        def managing():
            if proc.poll() is not None:
                raise Failure("openbox exited:\n" + desktop.log("openbox"))
            return d.screen().root.get_full_property(check, X.AnyPropertyType)

        wait_for("openbox to manage the screen", managing)
    finally:
        d.close()
    return proc


def start_weston(desktop, width=1280, height=1024, backend="headless", scale=1):
    """Runs weston with the CPU renderer, so that there are pixels to look
    at, and returns its socket's name. The headless back end has no input
    devices; the x11 one shows the output in a window on the desktop's X
    server (at its top-left corner), where xdotool's pointer reaches it.
    `scale`: the output's own scale, each of its points that many pixels."""
    socket = "wayland-brikato-%s-%d" % (backend, scale)
    proc = desktop.start(socket, [
        "weston", "--backend=%s-backend.so" % backend, "--use-pixman", "--width=%d" % width, "--height=%d" % height,
        "--scale=%d" % scale, "--socket=" + socket, "--no-config", "--idle-time=0",
        # the screenshooter answers any client only with --debug
        "--debug"])
    path = os.path.join(desktop.env["XDG_RUNTIME_DIR"], socket)

    def listening():
        if proc.poll() is not None:
            raise Failure("weston exited:\n" + desktop.log(socket))
        return os.path.exists(path)

    wait_for("weston's socket", listening)
    return socket


def wayland_screenshot(desktop, socket):
    """The compositor's whole output, through weston-screenshooter."""
    env = dict(desktop.env, WAYLAND_DISPLAY=socket)
    env.pop("DISPLAY", None)
    shots = tempfile.mkdtemp(dir=desktop.dir)
    out = subprocess.run(["weston-screenshooter"], env=env, cwd=shots, capture_output=True, timeout=20)
    files = os.listdir(shots)
    if out.returncode or len(files) != 1:
        raise Failure("weston-screenshooter failed: %s" % out.stderr.decode(errors="replace").strip())
    import gi

    gi.require_version("GdkPixbuf", "2.0")
    from gi.repository import GdkPixbuf

    image = GdkPixbuf.Pixbuf.new_from_file(os.path.join(shots, files[0]))
    shutil.rmtree(shots, ignore_errors=True)
    return PixbufPicture(image)


class PixbufPicture(Picture):
    """Pixels of a GdkPixbuf: RGB or RGBA rows."""

    def __init__(self, image):
        super().__init__(image.get_width(), image.get_height(), image.get_pixels())
        self.stride, self.channels = image.get_rowstride(), image.get_n_channels()

    def at(self, x, y):
        i = y * self.stride + x * self.channels
        return (self.data[i], self.data[i + 1], self.data[i + 2])


class WaylandGame(Game):
    """The game on a Wayland compositor, seen through AT-SPI and the
    compositor's pixels (a Wayland client has no place on a screen that
    another client could ask for)."""

    def __init__(self, desktop, program, socket, name="brikato-wayland", **extra_env):
        self.desktop, self.name, self.window = desktop, name, None
        env = dict(desktop.env, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=socket, **extra_env)
        env.pop("DISPLAY", None)
        if "ASAN_OPTIONS" in env:
            # What the EGL driver keeps for the process's life is allocated
            # from a module it unloads at exit: only a full unwind names the
            # driver, for the leak suppressions (tests/lsan.supp).
            env["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
        self._start(program, env)

    def _found_window(self):
        pass  # a Wayland client has no window another client could find

    def stop(self):
        """Ends the game (a compositor without a close of its own for tests);
        it must still be running then, and have reported nothing."""
        self._alive()
        self.desktop.stop(self.proc)
        log = self.desktop.log(self.name)
        if re.search(r"Sanitizer|runtime error:|[Pp]rotocol error", log):
            raise Failure("the game reported:\n" + log)
