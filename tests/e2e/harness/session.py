"""The test's own X session: a private Xvfb, a session bus for it and the
accessibility bus on that, with accessibility switched on as a screen reader
does; and the X server's resources and input through xdotool."""

import os
import re
import shutil
import subprocess
import unittest

from . import processes
from .game import Game
from .processes import Processes, read_line
from .tools import need_tools
from .waits import Failure

_desktops = []  # every desktop this process has opened


class Desktop(Processes):
    """An X server with a session bus and the accessibility bus on it. One
    per process: the AT-SPI client library stays with the first accessibility
    bus it finds."""

    def __init__(self):
        if _desktops:
            raise Failure("a second desktop in one process: AT-SPI would still talk to the first one's bus")
        need_tools()
        super().__init__("brikato-e2e-")
        _desktops.append(self)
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

    def _start_x(self, screen="1280x1024"):
        # The server picks a free display itself and writes its number. It
        # does not reset when its last client leaves, as a desktop's never
        # does: one game's exit would otherwise refuse the next game's
        # connection while the server starts again, and take the session's
        # X resources with it.
        r, w = os.pipe()
        proc = self.start("xvfb", ["Xvfb", "-displayfd", str(w), "-noreset", "-screen", "0", screen + "x24",
                                   "-nolisten", "tcp"],
                          pass_fds=(w,))
        os.close(w)
        number = read_line(r, proc)
        if not number.isdigit():
            raise Failure("Xvfb did not start:\n" + self.log("xvfb"))
        self.display = ":" + number
        self.env["DISPLAY"] = self.display

    def _start_buses(self):
        # dbus-run-session ends the bus when its program ends; the program,
        # cat, ends when this process closes its standard input, which this
        # process does however it ends. So the bus is not told to stop by a
        # signal when this process dies (dbus-run-session killed would leave
        # its bus running). The services the bus starts on demand (the
        # accessibility bus and its registry) stop when it stops.
        r, w = os.pipe()
        hold, self._bus_hold = os.pipe()
        proc = self.start("dbus", ["dbus-run-session", "--", "sh", "-c",
                                   'echo "$DBUS_SESSION_BUS_ADDRESS" >&%d; exec cat' % w],
                          pass_fds=(w,), stdin=hold, die_with_parent=False)
        os.close(w)
        os.close(hold)
        address = read_line(r, proc)
        if not address:
            raise Failure("the session bus did not start:\n" + self.log("dbus"))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # This process is the assistive technology: it talks to both buses.
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "GSETTINGS_BACKEND"):
            os.environ[key] = self.env[key]
        from gi.repository import Gio, GLib

        session = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        try:
            # What a screen reader does when it starts: accessibility is on.
            # The bus starts the accessibility bus to answer, and that starts
            # the registry when it is first asked for.
            session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                              GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                              None, 0, 20000, None)
        except GLib.Error as e:
            raise Failure("accessibility could not be switched on: %s\n%s" % (e.message, self.log("dbus")))
        finally:
            session.close_sync(None)

    def close(self):
        super().close()
        if getattr(self, "_bus_hold", None) is not None:
            os.close(self._bus_hold)
            self._bus_hold = None

    # -- the X server ----------------------------------------------------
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
        """The game started on this desktop's X server, with more environment."""
        self.launches += 1
        return Game(self, program, env, "brikato-%d" % self.launches)


class Screen(Desktop):
    """An X server of its own whose screen is `size` ("WxH"), on the buses of
    the desktop `on` (the accessibility bus that this process talks to)."""

    def __init__(self, on, size="1280x1024", prefix="brikato-screen-"):
        Processes.__init__(self, prefix)
        self.launches = 0
        self.env = dict(on.env)
        try:
            self._start_x(size)
        except BaseException:
            self.close()
            raise

    def close(self):
        # Its own processes only: the desktop's and its buses stay.
        for proc in reversed(list(self.procs)):
            self.stop(proc)
        shutil.rmtree(self.dir, ignore_errors=True)
        if self in processes._open:
            processes._open.remove(self)


def open_desktop(tools=None):
    """For a suite's setUpModule: checks its tools (need_tools), starts its
    desktop, and closes that when the suite's tests have run."""
    need_tools(tools)
    desktop = Desktop()
    unittest.addModuleCleanup(desktop.close)
    return desktop


def current():
    """The desktop this process has open."""
    if not _desktops or _desktops[0] not in processes._open:
        raise Failure("no desktop open: the suite's setUpModule opens it (harness.open_desktop)")
    return _desktops[0]
