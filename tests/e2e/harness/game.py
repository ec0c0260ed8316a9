"""The game started as a user starts it, and its window on the X server seen
from outside: where it stands, its pixels, and the mouse and the keyboard
through xdotool. What it shows on the accessibility bus is GameTree's."""

import math
import os
import re
import subprocess
import time

from .atspi import GameTree
from .pictures import cell_colour, x_picture
from .waits import Failure, wait_for

TITLE = "Пятнашки"
# The window in points.
GRID_LEFT, GRID_TOP, CELL = 72, 42, 24
CLIENT = (242.4, 180.6)
SHUFFLE_RECT = (90, 6, 48, 18)
LABEL_RECT = (102, 150, 60, 18)
# The opening board, row by row; '' is the empty cell.
OPENING = (("", "1", "2", "3"), ("4", "5", "6", "7"), ("8", "9", "10", "11"), ("12", "13", "14", "15"))


ASAN_SUPPRESSIONS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "asan.supp")


def cell_rect(col, row):
    return (GRID_LEFT + CELL * col, GRID_TOP + CELL * row, CELL, CELL)


def qround(v):
    """Rounds half away from zero, as Qt does."""
    return math.floor(v + 0.5)


class RunningGame(GameTree):
    """The game's process on a desktop, in the log `name`."""

    def _start(self, program, env):
        """Starts the game and waits until its window (where the platform
        has one to find) and its buttons on the accessibility bus are there."""
        if "ASAN_OPTIONS" in env:
            # The game built with AddressSanitizer: what it finds in system
            # libraries on the way to the display is theirs, not the game's.
            env["ASAN_OPTIONS"] += ":suppressions=" + ASAN_SUPPRESSIONS
        self.started = time.monotonic()
        self.proc = self.desktop.start(self.name, [program], env=env)
        try:
            self._found_window()
            self._wait_for_tree()
        except BaseException:
            self.desktop.stop(self.proc)
            raise

    def _found_window(self):
        pass

    def _alive(self):
        if self.proc.poll() is not None:
            raise Failure("the game exited with status %s:\n%s" % (self.proc.returncode, self.desktop.log(self.name)))


class Game(RunningGame):
    """The game's window on the desktop's X server, seen from outside."""

    def __init__(self, desktop, program, extra_env, name):
        self.desktop, self.name = desktop, name
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb", **extra_env)
        # Pixels per point: the logical DPI times Qt's scale factor.
        self.ppp = desktop.logical_dpi() / 72 * float(extra_env.get("QT_SCALE_FACTOR", 1))
        self._start(program, env)

    def _found_window(self):
        self.window = int(wait_for("the game's window", self._find_window, timeout=30)[0])
        self.seen = time.monotonic()  # the game's clock started before this

    def _find_window(self):
        self._alive()
        return self.desktop.xdotool("search", "--onlyvisible", "--all", "--pid", self.proc.pid,
                                    "--name", "^%s$" % TITLE, check=False).split()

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
        return x_picture(self.desktop.display, self.geometry())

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
