"""The game on Wayland: weston with its headless back end, the game on Qt's
Wayland platform. It starts, draws its pink tiles and grey empty cell, and a
press through AT-SPI moves a tile. The compositor places the window where it
likes, so the board is found by its colours."""

import unittest

import harness
from harness import GREY, OPENING, PINK, wait_for

desktop = None
socket = None


def setUpModule():
    global desktop, socket
    desktop = harness.Desktop()
    unittest.addModuleCleanup(desktop.close)
    socket = harness.start_weston(desktop)


def board_colours(picture):
    """The 4 x 4 grid as drawn, rows of 'P' (pink), 'G' (grey) or '?', found
    as the box round the output's runs of pink as wide as half a tile (the
    window's icon has pink too, in smaller spots); None if there is none."""
    left, top, right, bottom = picture.width, picture.height, -1, -1
    for y in range(0, picture.height, 2):
        run = 0
        for x in range(picture.width):
            run = run + 1 if picture.at(x, y) == PINK else 0
            if run >= 12:
                left, top, right, bottom = min(left, x - run + 1), min(top, y), max(right, x), max(bottom, y)
    if right < 0:
        return None
    cell_w, cell_h = (right - left + 2) / 4, (bottom - top + 2) / 4
    rows = []
    for row in range(4):
        line = ""
        for col in range(4):
            x0, y0 = int(left + col * cell_w), int(top + row * cell_h)
            counts = {PINK: 0, GREY: 0}
            pixels = list(picture.region(x0 + 4, y0 + 4, int(x0 + cell_w) - 4, int(y0 + cell_h) - 4))
            for _, _, c in pixels:
                if c in counts:
                    counts[c] += 1
            line += "P" if counts[PINK] > len(pixels) / 2 else "G" if counts[GREY] > len(pixels) / 2 else "?"
        rows.append(line)
    return tuple(rows)


class Wayland(unittest.TestCase):
    def setUp(self):
        self.game = harness.WaylandGame(desktop, harness.program(), socket)
        self.addCleanup(self.game.stop)

    def expect_colours(self, rows, what):
        try:
            wait_for(what, lambda: board_colours(harness.wayland_screenshot(desktop, socket)) == rows, timeout=20,
                     interval=0.2)
        except harness.Failure:
            self.fail("%s: the output shows %s, not %s" %
                      (what, board_colours(harness.wayland_screenshot(desktop, socket)), rows))

    def test_draws_the_board_and_a_press_moves_a_tile(self):
        game = self.game
        self.assertEqual(game.board(), OPENING)
        self.expect_colours(("GPPP", "PPPP", "PPPP", "PPPP"), "pink tiles round the grey cell")

        game.press(game.buttons()["3"])
        slid = (("1", "2", "3", ""),) + OPENING[1:]
        wait_for("1, 2, 3 sliding left", lambda: game.board() == slid)
        self.expect_colours(("PPPG", "PPPP", "PPPP", "PPPP"), "the grey cell at the row's end")
        self.assertRegex(game.label_text(), r"^Сек\.: \d+$")


if __name__ == "__main__":
    unittest.main()
