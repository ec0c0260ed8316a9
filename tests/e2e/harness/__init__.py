"""Runs the game as a user does, in a private X server with its own session
and accessibility buses, and drives it only from outside: the mouse and the
keyboard through xdotool, the picture through the X server's pixels, and the
controls through AT-SPI, as a screen reader sees them.

The parts, by what each drives:
  session        the X server and its buses (Desktop), X resources, xdotool
  game           the game started on it, and its window on the X server
  atspi          the game's controls and events on the accessibility bus
  pictures       the screen's pixels and the game's colours
  openbox        a window manager on the X server
  weston         a Wayland compositor, and the game on it
  window_managers the X11 window managers of Debian's desktops
  sway           sway, the tiling Wayland compositor
  screen_reader  Orca, its speech read from its log
  processes      how each is started, logged and stopped
  tools          what a missing tool means (need_tools)
  waits          wait_for, settle and Failure

A suite opens one desktop in its setUpModule (open_desktop; one a process)
and, in a GameTest, gets the game started afresh for each test. Everything
a test file uses is here by its name."""

import unittest

from .atspi import EMPTY, SHUFFLE, Events, GameTree, named_place, shown
from .game import (CELL, CLIENT, GRID_LEFT, GRID_TOP, LABEL_RECT, OPENING, SHUFFLE_RECT, TITLE, Game, RunningGame,
                   cell_rect, qround)
from .openbox import RC as OPENBOX_RC
from .openbox import TOOLS as OPENBOX_TOOLS
from .openbox import start_openbox
from .pictures import BLUE, GREY, PINK, Picture, PixbufPicture, cell_colour, x_picture
from .screen_reader import TOOLS as ORCA_TOOLS
from .screen_reader import Orca
from .session import Desktop, Screen, open_desktop
from .session import current as current_desktop
from .tools import TOOLS, need_tools, program
from .waits import Failure, settle, wait_for
from .weston import TOOLS as WAYLAND_TOOLS
from .sway import TOOLS as SWAY_TOOLS
from .sway import Sway
from .window_managers import TOOLS as WINDOW_MANAGER_TOOLS
from .window_managers import WINDOW_MANAGERS, start_window_manager
from .weston import WaylandGame, start_weston, wayland_screenshot

__all__ = [
    "EMPTY", "SHUFFLE", "Events", "GameTree", "named_place", "shown",
    "CELL", "CLIENT", "GRID_LEFT", "GRID_TOP", "LABEL_RECT", "OPENING", "SHUFFLE_RECT", "TITLE", "Game", "RunningGame",
    "cell_rect", "qround",
    "OPENBOX_RC", "OPENBOX_TOOLS", "start_openbox",
    "BLUE", "GREY", "PINK", "Picture", "PixbufPicture", "cell_colour", "x_picture",
    "ORCA_TOOLS", "Orca",
    "Desktop", "Screen", "open_desktop", "current_desktop",
    "TOOLS", "need_tools", "program",
    "Failure", "settle", "wait_for",
    "WAYLAND_TOOLS", "WaylandGame", "start_weston", "wayland_screenshot",
    "WINDOW_MANAGER_TOOLS", "WINDOW_MANAGERS", "start_window_manager",
    "SWAY_TOOLS", "Sway",
    "GameTest", "ScreenReaderTest",
]


class GameTest(unittest.TestCase):
    """A test with the game started for it on the suite's desktop, in
    self.game, and closed after it (its exit checked: Game.close)."""

    def setUp(self):
        self.game = self.start_game()
        self.addCleanup(self.game.close)

    def start_game(self):
        return current_desktop().launch(program())


class ScreenReaderTest(GameTest):
    """A game test with Orca listening, in self.orca, stopped after it."""

    def setUp(self):
        super().setUp()
        self.orca = Orca(current_desktop())
        self.addCleanup(self.orca.close)
        self.orca.know_roles(self.game)
