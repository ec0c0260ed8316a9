"""Plays the built game with the mouse and the keyboard in a real X server,
reading the board back from the accessibility tree (which tile is where) and
from the window's pixels (which cells are pink tiles and which is grey)."""

import time
import unittest

import harness
from harness import OPENING, SHUFFLE, settle, wait_for

desktop = None


def setUpModule():
    global desktop
    desktop = harness.open_desktop()


def colours_of(board):
    """The pixels a board should show: grey where it is empty, pink elsewhere."""
    return tuple("".join("G" if name == "" else "P" for name in row) for row in board)


def replace(board, cells):
    """The board with some cells, {(row, col): name}, changed."""
    rows = [list(row) for row in board]
    for (row, col), name in cells.items():
        rows[row][col] = name
    return tuple(map(tuple, rows))


class Play(harness.GameTest):
    def expect_board(self, board, what):
        """Waits for the board to read `board` in the tree and in the pixels."""
        game = self.game
        try:
            wait_for(what, lambda: game.board() == board and game.colours() == colours_of(board), timeout=20)
        except harness.Failure:
            self.fail("%s: the tree reads %s and the pixels %s, not %s" %
                      (what, game.board(), game.colours(), board))

    def expect_clock(self, since):
        """The label reads 'Сек.: N', N the seconds since `since` or fewer,
        rounded to the nearest whole second."""
        seconds = self.game.clock()
        self.assertIsNotNone(seconds, "the label reads %r" % self.game.label_text())
        self.assertLessEqual(seconds, time.monotonic() - since + 0.5)
        return seconds

    def test_opening_board(self):
        self.expect_board(OPENING, "the opening board")
        self.assertEqual(self.game.label_text(), "")

    def test_mouse_slides_rows_and_columns_and_ignores_tiles_out_of_line(self):
        game = self.game
        game.click("3")
        row_slid = replace(OPENING, {(0, 0): "1", (0, 1): "2", (0, 2): "3", (0, 3): ""})
        self.expect_board(row_slid, "1, 2, 3 sliding left")
        self.expect_clock(since=game.started)

        game.click("15")
        column_slid = replace(row_slid, {(0, 3): "7", (1, 3): "11", (2, 3): "15", (3, 3): ""})
        self.expect_board(column_slid, "7, 11, 15 sliding up")
        self.expect_clock(since=game.started)
        clock = game.label_text()

        # Neither in the empty cell's row nor in its column.
        game.click("1")
        self.assertEqual(settle(game.board), column_slid)
        self.assertEqual(game.colours(), colours_of(column_slid))
        self.assertEqual(game.label_text(), clock)

        game.click("13")
        self.expect_board(replace(column_slid, {(3, 1): "", (3, 2): "13", (3, 3): "14"}), "13, 14 sliding right")

    def test_shuffle_deals_a_new_board_and_restarts_the_clock(self):
        game = self.game
        game.click("1")
        one_moved = replace(OPENING, {(0, 0): "1", (0, 1): ""})
        self.expect_board(one_moved, "1 sliding left")
        self.expect_clock(since=game.started)
        # Three seconds on the first clock, so a restarted one shows less.
        time.sleep(max(0.0, game.seen + 3 - time.monotonic()))

        pressed = time.monotonic()
        game.press(game.buttons()[SHUFFLE])
        wait_for("the label to be emptied", lambda: game.label_text() == "")
        board = settle(game.board)
        self.assertNotEqual(board, one_moved)
        self.assertEqual(sorted(name for row in board for name in row), sorted(n for r in OPENING for n in r))
        self.assertEqual(game.colours(), colours_of(board))

        # Any tile in the empty cell's row moves, and the clock counts from
        # the deal: the first one would be three seconds further on.
        row = next(r for r in range(4) if "" in board[r])
        game.click(next(name for name in board[row] if name))
        wait_for("a move after the deal", lambda: game.board() != board, timeout=20)
        self.expect_clock(since=pressed)

    def test_keyboard_moves_focus_in_tab_order_and_clicks_with_space_and_enter(self):
        game = self.game
        game.focus()
        wait_for("the first tile to hold the focus", lambda: game.focused() == ["1"])
        order = ["3", "2", "5", "8", "9", "11", "10", "4", "7", "6", "12", "13", "15", "14", SHUFFLE, "1"]
        visited = []
        for _ in order:
            before = game.focused()
            game.key("Tab")
            visited.append(wait_for("the focus to move on from %s" % before,
                                    lambda: (lambda now: now != before and now)(game.focused()))[0])
        self.assertEqual(visited, order)
        game.key("shift+Tab")
        wait_for("shift+Tab to go back to %s" % SHUFFLE, lambda: game.focused() == [SHUFFLE])
        game.key("Tab")
        wait_for("the focus back on 1", lambda: game.focused() == ["1"])

        game.key("space")
        one_moved = replace(OPENING, {(0, 0): "1", (0, 1): ""})
        self.expect_board(one_moved, "space clicking 1")
        game.key("Tab", "Return")
        self.expect_board(replace(one_moved, {(0, 1): "2", (0, 2): "3", (0, 3): ""}), "Return clicking 3")
        game.key("Tab", "KP_Enter")
        self.expect_board(one_moved, "keypad Enter clicking 2")
        self.assertEqual(game.focused(), ["2"])


if __name__ == "__main__":
    unittest.main()
