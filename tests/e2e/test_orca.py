"""The game played by ear: Debian's screen reader, Orca, runs on the private
desktop with a home and settings of its own and its speech sent nowhere, and
what it would say is read from its debug log. A player who only hears the
game learns where the focused tile stands, the clock after each move, and
that a shuffle dealt a new game."""

import re
import sys
import unittest

import harness
from harness import SHUFFLE, TITLE, wait_for
from harness.screen_reader import other_orcas

desktop = None


def setUpModule():
    global desktop
    desktop = harness.open_desktop(harness.ORCA_TOOLS)


def place(row, col):
    return "ряд %d, столбец %d" % (row + 1, col + 1)


def where(board, name):
    return next((r, c) for r in range(4) for c in range(4) if board[r][c] == name)


class ByEar(harness.ScreenReaderTest):
    def test_focus_moves_and_a_new_game_are_spoken(self):
        game, orca = self.game, self.orca
        from gi.repository import Atspi

        button, frame = orca.button, "%s %s" % (TITLE, orca.role(Atspi.Role.FRAME))
        mark = orca.mark()
        game.focus()
        said = orca.wait_to_say("the window and the focused tile", mark,
                                lambda t: frame in t and button("1").search(t) and place(0, 1) in t)
        self.assertNotIn("Сек.", said)

        # Tab to the next tile: its number, then where it stands.
        mark = orca.mark()
        game.key("Tab")
        orca.wait_to_say("tile 3 and its place", mark, lambda t: button("3").search(t) and place(0, 3) in t)

        # Space moves 1, 2 and 3 along the top row; the clock is spoken
        # unasked, as the label shows it.
        mark = moved = orca.mark()
        game.key("space")
        said = orca.wait_to_say("the clock after the move", mark, lambda t: re.search(r"Сек\.: +\d+", t))
        wait_for("the move to end", lambda: game.board()[0] == ("1", "2", "3", ""))
        self.assertEqual(re.search(r"Сек\.: +(\d+)", said).group(1), str(game.clock()))

        # Back to 1, which tells the place it moved to (once Orca no longer
        # holds what it read of 1 before, where it keeps that a while), then
        # round to the shuffle button, and press it: a new game.
        orca.wait_to_forget(moved)
        mark = orca.mark()
        game.key("shift+Tab")
        orca.wait_to_say("tile 1 at its new place", mark, lambda t: button("1").search(t) and place(0, 0) in t)
        mark = orca.mark()
        game.key("shift+Tab")
        orca.wait_to_say("the shuffle button", mark, lambda t: button(SHUFFLE).search(t))
        mark = dealt = orca.mark()
        game.key("space")
        said = orca.wait_to_say("the new game", mark, lambda t: "Новая игра" in t)
        self.assertNotIn("Сек.", said)
        self.assertEqual(game.label_text(), "")

        # Tab comes round to tile 1 again, which tells its new place.
        board = harness.settle(game.board)
        orca.wait_to_forget(dealt)
        mark = orca.mark()
        game.key("Tab")
        orca.wait_to_say("tile 1 at its place after the shuffle", mark,
                         lambda t: button("1").search(t) and place(*where(board, "1")) in t)


# The user's own screen reader, as Orca finds one when it starts: a process
# of this user named "orca" (Orca names itself so). It writes down every
# signal that it is sent and that it can catch.
USERS_ORCA = r"""
import ctypes, signal
ctypes.CDLL(None).prctl(15, b"orca")  # PR_SET_NAME
def told(sig, frame):
    print(signal.Signals(sig).name, flush=True)
for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2):
    signal.signal(sig, told)
print("listening", flush=True)
while True:
    signal.pause()
"""


class BesideTheUsersScreenReader(harness.ScreenReaderTest):
    """A screen-reader user runs the tests: the tests' Orca starts and speaks
    while the user's own runs, and leaves it as it was."""

    def setUp(self):
        desktop = harness.current_desktop()
        self.users = desktop.start("users-orca", [sys.executable, "-c", USERS_ORCA])
        self.addCleanup(desktop.stop, self.users)
        wait_for("the user's screen reader to start", lambda: desktop.log("users-orca") or self.users.poll())
        self.assertIn(self.users.pid, other_orcas(), "Orca would take it for another screen reader")
        super().setUp()

    def test_the_tests_screen_reader_speaks_and_leaves_the_users_alone(self):
        mark = self.orca.mark()
        self.game.focus()
        self.orca.wait_to_say("the window and the focused tile", mark,
                              lambda t: TITLE in t and self.orca.button("1").search(t))
        self.orca.close()
        self.assertIsNone(self.users.poll(), "the user's screen reader ended")
        self.assertEqual(harness.current_desktop().log("users-orca"), "listening\n", "signals sent to it")
        self.assertIn(self.users.pid, other_orcas())


if __name__ == "__main__":
    unittest.main()
