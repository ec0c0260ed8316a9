"""The game played by ear: Debian's screen reader, Orca, runs on the private
desktop with a home and settings of its own and its speech sent nowhere, and
what it would say is read from its debug log. A player who only hears the
game learns where the focused tile stands, the clock after each move, and
that a shuffle dealt a new game; and every place Orca says, by focus, Where
Am I or flat review, straight after a move or a shuffle, is where the tile
stands then."""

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


# A tile as Orca reads it by its name: what it shows, then its place.
NAMED = re.compile(r"(\d+|пустая клетка), ряд (\d), столбец (\d)")


class ByEar(harness.ScreenReaderTest):
    def test_focus_moves_and_a_new_game_are_spoken_with_every_place_true_at_once(self):
        game, orca = self.game, self.orca
        from gi.repository import Atspi

        button, frame = orca.button, "%s %s" % (TITLE, orca.role(Atspi.Role.FRAME))

        def tile_said(name, board, text):
            """`name` is said with the place it has on `board`, and no other."""
            said = {(n, (int(r) - 1, int(c) - 1)) for n, r, c in NAMED.findall(text) if n == name}
            self.assertEqual(said, {(name, where(board, name))}, text)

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
        # unasked, as the label shows it, and 3's new place once, by Orca
        # as 3's name changes or in the words after the clock; nothing cut short.
        mark = orca.mark()
        game.key("space")
        said = orca.wait_to_say("the clock after the move", mark, lambda t: re.search(r"Сек\.: +\d+", t))
        wait_for("the move to end", lambda: game.board()[0] == ("1", "2", "3", ""))
        self.assertEqual(re.search(r"Сек\.: +(\d+)", said).group(1), str(game.clock()))
        harness.settle(lambda: orca.said(mark), quiet=0.3)
        unasked = [a.text for a in orca.heard(mark) if not a.cause.startswith("key ")]
        self.assertEqual(re.findall(r"ряд \d, столбец \d", " ".join(unasked)), [place(0, 2)], unasked)
        self.assertEqual([t for t in orca.cut_short(mark) if t.strip() != "space"], [], orca.heard(mark))

        # At once, with no wait: flat review's line, then Where Am I, then
        # shift+Tab back to 1, each with the places as they now stand.
        board = game.board()
        mark = orca.mark()
        game.key("KP_Up")  # flat review: the current line
        line = orca.wait_to_say("the top row in flat review", mark, lambda t: len(NAMED.findall(t)) == 4)
        self.assertEqual([(n, (int(r) - 1, int(c) - 1)) for n, r, c in NAMED.findall(line)],
                         [("1", (0, 0)), ("2", (0, 1)), ("3", (0, 2)), ("пустая клетка", (0, 3))], line)
        for key, name, what in (("KP_Enter", "3", "Where Am I on 3"), ("shift+Tab", "1", "tile 1 at its new place")):
            mark = orca.mark()
            game.key(key)
            said = orca.wait_to_say(what, mark, lambda t: button(name).search(t) and NAMED.search(t))
            tile_said(name, board, said)

        mark = orca.mark()
        game.key("shift+Tab")
        orca.wait_to_say("the shuffle button", mark, lambda t: button(SHUFFLE).search(t))
        mark = orca.mark()
        game.key("space")
        said = orca.wait_to_say("the new game", mark, lambda t: "Новая игра" in t)
        self.assertNotIn("Сек.", said)
        self.assertEqual(game.label_text(), "")
        self.assertEqual(orca.cut_short(mark), [])

        # Straight after the shuffle, a Tab round: every tile where it now
        # stands, then Where Am I on the last.
        board = harness.settle(game.board)
        for name in ("1", "3", "2", "5", "8", "9", "11", "10", "4", "7", "6", "12", "13", "15", "14"):
            mark = orca.mark()
            game.key("Tab")
            said = orca.wait_to_say("tile %s at its place after the shuffle" % name, mark,
                                    lambda t: button(name).search(t) and NAMED.search(t))
            tile_said(name, board, said)
        mark = orca.mark()
        game.key("KP_Enter")
        tile_said("14", board, orca.wait_to_say("Where Am I on 14", mark,
                                                lambda t: button("14").search(t) and NAMED.search(t)))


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
