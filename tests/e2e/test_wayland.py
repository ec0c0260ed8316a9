"""The game on Wayland: weston with its headless back end, the game on Qt's
Wayland platform. It starts, draws its pink tiles and grey empty cell, and a
press through AT-SPI moves a tile. The compositor places the window where it
likes, so the board is found by its colours."""

import subprocess
import time
import unittest

import harness
from harness import OPENING, PINK, wait_for

desktop = None
socket = None


def setUpModule():
    global desktop, socket
    desktop = harness.open_desktop(harness.WAYLAND_TOOLS)
    socket = harness.start_weston(desktop)


def grid_box(picture):
    """Where the grid is drawn: the box round the picture's runs of pink as
    wide as half a tile (the window's icon has pink too, in smaller spots),
    (left, top, right, bottom); None if there is none."""
    left, top, right, bottom = picture.width, picture.height, -1, -1
    for y in range(0, picture.height, 2):
        run = 0
        for x in range(picture.width):
            run = run + 1 if picture.at(x, y) == PINK else 0
            if run >= 12:
                left, top, right, bottom = min(left, x - run + 1), min(top, y), max(right, x), max(bottom, y)
    return (left, top, right, bottom) if right >= 0 else None


def board_colours(picture):
    """The 4 x 4 grid as drawn, rows of 'P' (pink), 'G' (grey) or '?'; None
    if there is no grid."""
    box = grid_box(picture)
    if box is None:
        return None
    left, top, right, bottom = box
    cell_w, cell_h = (right - left + 2) / 4, (bottom - top + 2) / 4
    rows = []
    for row in range(4):
        line = ""
        for col in range(4):
            x0, y0 = int(left + col * cell_w), int(top + row * cell_h)
            line += harness.cell_colour(picture.region(x0 + 4, y0 + 4, int(x0 + cell_w) - 4, int(y0 + cell_h) - 4))
        rows.append(line)
    return tuple(rows)


class Wayland(harness.GameTest):
    def start_game(self):
        return harness.WaylandGame(desktop, harness.program(), socket)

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


def screen():
    """The desktop's X server's pixels: weston's x11 output at its corner."""
    return harness.x_picture(desktop.display)


class WaylandTitleBar(unittest.TestCase):
    """Qt's own title bar on Wayland, clicked with the pointer: weston's x11
    back end on the desktop's X server takes xdotool's pointer."""

    # Qt's title bar (bradient): 30 pixels high over 3-pixel borders, with
    # 18-pixel buttons, 5 apart and 8 from the right: minimise, maximise, close.
    BORDER, BAR, BUTTON, SPACING, RIGHT = 3, 30, 18, 5, 8
    launches = 0

    @classmethod
    def setUpClass(cls):
        cls.socket = harness.start_weston(desktop, 1000, 800, backend="x11")

    def setUp(self):
        WaylandTitleBar.launches += 1
        self.game = harness.WaylandGame(desktop, harness.program(), self.socket,
                                        name="brikato-wayland-x11-%d" % WaylandTitleBar.launches)
        self.addCleanup(desktop.stop, self.game.proc)
        self.box = wait_for("the grid on weston's output", lambda: grid_box(screen()), interval=0.2)

    def button(self, n):
        """The middle of the n-th title bar button from the right (0: close)."""
        left, top = self.box[0], self.box[1]
        # The grid's pink starts inside its first tile's 2-pixel bevel.
        content_left, content_top = left - 2 - game_px(harness.GRID_LEFT), top - 2 - game_px(harness.GRID_TOP)
        surface_right = content_left + game_px(harness.CLIENT[0]) + self.BORDER
        x = surface_right - self.RIGHT - self.BUTTON * (n + 1) - self.SPACING * n + self.BUTTON // 2
        y = content_top - self.BAR + (self.BAR - self.BUTTON) // 2 + self.BUTTON // 2
        return x, y

    def click(self, x, y):
        # Into weston's window from outside it: weston follows the pointer
        # from the moment it enters, and moves it before the button goes down.
        desktop.xdotool("mousemove", "--sync", 1200, 1000)
        time.sleep(0.2)
        desktop.xdotool("mousemove", "--sync", x, y)
        time.sleep(0.2)
        desktop.xdotool("click", "1")
        time.sleep(0.2)
        # Away, over the bare background: the panel's corner starts a terminal.
        desktop.xdotool("mousemove", "--sync", 5, 790)

    def test_maximise_does_nothing_and_play_goes_on_until_closed(self):
        game = self.game
        self.click(*self.button(1))
        time.sleep(1)  # what a maximised window would do, it would have done by now
        game._alive()
        self.assertEqual(grid_box(screen()), self.box,
                         "the window neither grew nor moved:\n" + desktop.log(game.name))

        # The next frame the game draws is as valid as the ones before.
        game.press(game.buttons()["3"])
        slid = (("1", "2", "3", ""),) + OPENING[1:]
        wait_for("1, 2, 3 sliding left", lambda: game.board() == slid)
        wait_for("the grey cell at the row's end", lambda: board_colours(screen()) == ("PPPG", "PPPP", "PPPP", "PPPP"))

        self.click(*self.button(0))
        try:
            game.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.fail("the close button did not end the game")
        log = desktop.log(game.name)
        self.assertEqual(game.proc.returncode, 0, log)
        self.assertNotRegex(log, r"Sanitizer|runtime error:|[Pp]rotocol error")

    def test_minimise_hides_the_window(self):
        self.click(*self.button(2))
        wait_for("the window minimised", lambda: grid_box(screen()) is None)
        self.game.stop()


def game_px(points):
    return harness.qround(points * 96 / 72)


if __name__ == "__main__":
    unittest.main()
