"""The game on Wayland: weston with its headless back end, the game on Qt's
Wayland platform. It starts, draws its pink tiles and grey empty cell, and a
press through AT-SPI moves a tile. The compositor places the window where it
likes, so the board is found by its colours. On weston's x11 back end, at
several scales, the title bar that Qt draws is clicked with the pointer: its
buttons are found by their pixels too."""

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


def differs(a, b):
    return max(abs(p - q) for p, q in zip(a, b)) > 48


def window_parts(picture):
    """The game's window on the output, found by its colours alone, at any
    scale: the client area (left, top, right, bottom) that the backdrop's
    blue fills round the grid, the title bar's rows above it (top, bottom),
    and the middles of whatever the bar draws from its right end leftwards
    (its buttons: close, maximise, minimise). None while no grid shows."""
    grid = grid_box(picture)
    if grid is None:
        return None
    left, top, right, _ = grid
    y = top - 1
    while picture.at(left, y) != harness.BLUE:  # the first tile's bevel
        y -= 1
    while y > 0 and picture.at(left, y - 1) == harness.BLUE:
        y -= 1
    client_top = y
    x0, x1 = left, right
    while picture.at(x0 - 1, client_top) == harness.BLUE:
        x0 -= 1
    while picture.at(x1 + 1, client_top) == harness.BLUE:
        x1 += 1
    y = client_top
    while picture.at(x1, y + 1) == harness.BLUE:
        y += 1
    client = (x0, client_top, x1, y)
    # The bar: the rows above the client area of the colour its right end has
    # there, right of its buttons.
    bar = picture.at(x1, client_top - 1)
    bar_top = client_top - 1
    while bar_top > 0 and not differs(picture.at(x1, bar_top - 1), bar):
        bar_top -= 1
    inked = [x for x in range(x0, x1 + 1)
             if any(differs(picture.at(x, y), bar) for y in range(bar_top, client_top))]
    marks, run = [], []
    for x in reversed(inked):
        if run and run[-1] - x > 1:
            marks.append(run)
            run = []
        run.append(x)
    if run:
        marks.append(run)
    buttons = []
    for run in marks:
        rows = [y for y in range(bar_top, client_top) for x in run if differs(picture.at(x, y), bar)]
        buttons.append(((run[0] + run[-1]) // 2, (min(rows) + max(rows)) // 2))
    return {"client": client, "grid": grid, "bar": (bar_top, client_top - 1), "buttons": buttons}


def size(rect):
    return rect[2] - rect[0] + 1, rect[3] - rect[1] + 1


def centre(rect):
    return (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2


class TitleBar:
    """Qt's own title bar on Wayland, clicked with the pointer at every scale:
    weston's x11 back end on the desktop's X server takes xdotool's pointer
    and keys. Whatever is clicked, the game goes on, its protocol unbroken:
    a maximised or fullscreen window keeps the board's size with the board
    centred in it, restored it has the board's size again, minimised it goes
    from the output, and close ends the game."""

    OUTPUT = 1000, 800  # weston's output, in its own points
    WESTON_SCALE = 1
    QT_SCALE = "1"
    launches = 0

    @classmethod
    def setUpClass(cls):
        cls.socket = harness.start_weston(desktop, *cls.OUTPUT, backend="x11", scale=cls.WESTON_SCALE)
        cls.weston = desktop.procs[-1]
        cls.pixels = tuple(n * cls.WESTON_SCALE for n in cls.OUTPUT)

    @classmethod
    def tearDownClass(cls):
        desktop.stop(cls.weston)

    def setUp(self):
        TitleBar.launches += 1
        self.game = harness.WaylandGame(desktop, harness.program(), self.socket,
                                        name="brikato-wayland-x11-%d" % TitleBar.launches,
                                        QT_SCALE_FACTOR=self.QT_SCALE)
        self.addCleanup(desktop.stop, self.game.proc)
        wait_for("the window on weston's output", lambda: window_parts(screen()), interval=0.2)
        # On a busy machine the first frames caught may still be drawing.
        self.opened = harness.settle(lambda: window_parts(screen()))
        self.assertGreaterEqual(len(self.opened["buttons"]), 3, self.opened)
        designed = [game_px(points) * float(self.QT_SCALE) * self.WESTON_SCALE for points in harness.CLIENT]
        self.assertLessEqual(max(abs(a - b) for a, b in zip(size(self.opened["client"]), designed)), 1,
                             "the window opens with the board's size %s: %s" % (designed, self.opened))

    def point(self, x, y):
        # Into weston's window from outside it: weston follows the pointer
        # from the moment it enters, and moves it before the button goes down.
        desktop.xdotool("mousemove", "--sync", self.pixels[0] + 100, self.pixels[1] + 100)
        time.sleep(0.2)
        desktop.xdotool("mousemove", "--sync", x, y)
        time.sleep(0.2)

    def away(self):
        # Over the bare background (the panel's corner starts a terminal).
        desktop.xdotool("mousemove", "--sync", 5, self.pixels[1] - 10)

    def click(self, where, *how):
        self.point(*where)
        desktop.xdotool("click", *how, "1")
        time.sleep(0.2)
        self.away()

    def parts(self, what, check):
        """The window's parts once `check` holds of them (and the game runs)."""
        def probe():
            self.game._alive()
            parts = window_parts(screen())
            return parts if parts and check(parts) else None

        try:
            return wait_for(what, probe, timeout=10, interval=0.2)
        except harness.Failure:
            self.fail("%s: the window shows %s, it opened as %s\n%s" % (what, window_parts(screen()), self.opened,
                                                                       desktop.log(self.game.name)))

    def grows(self, what, act, filled):
        """What `act` makes of the window: it grows until `filled` holds of
        its client area's size, and the board keeps its size and stays
        centred in it."""
        act()
        parts = self.parts(what, lambda p: filled(size(p["client"])))
        self.assertEqual(size(parts["grid"]), size(self.opened["grid"]), "the board kept its size")
        for now, then, client in zip(centre(parts["grid"]), centre(self.opened["grid"]), zip(
                centre(parts["client"]), centre(self.opened["client"]))):
            self.assertLessEqual(abs((now - client[0]) - (then - client[1])), 2, "the board centred: %s" % parts)
        return parts

    def maximised(self, what, act):
        return self.grows(what, act, lambda s: s[0] > self.pixels[0] * 0.9 and s[1] > self.pixels[1] * 0.8)

    def restored(self, what):
        return self.parts(what, lambda p: size(p["client"]) == size(self.opened["client"]))

    def plays_on(self, slid, colours):
        game = self.game
        game.press(game.buttons()[slid[0]])
        wait_for("%s sliding" % slid[0], lambda: game.board()[0] == slid[1])
        wait_for("the grey cell where it went", lambda: board_colours(screen()) == colours)

    def test_maximise_double_click_and_fullscreen_keep_the_game_then_close_ends_it(self):
        # The maximise button, then a move: the next frame is as valid as the last.
        parts = self.maximised("maximised by its button", lambda: self.click(self.opened["buttons"][1]))
        self.plays_on(("3", ("1", "2", "3", "")), ("PPPG", "PPPP", "PPPP", "PPPP"))
        self.click(parts["buttons"][1])
        self.restored("restored by the same button")

        # A double click on the title: this Qt's title bar may take it for
        # maximise or for two drags; either way the game plays on, and a
        # maximised window is restored by another.
        def title(p):
            return (p["client"][0] + p["client"][2]) // 2, (p["bar"][0] + p["bar"][1]) // 2

        self.click(title(self.opened), "--repeat", "2", "--delay", "80")
        time.sleep(1)
        parts = self.parts("the window after a double click on its title", lambda p: True)
        if size(parts["client"]) != size(self.opened["client"]):
            self.maximised("maximised by a double click on the title", lambda: None)
            self.click(title(parts), "--repeat", "2", "--delay", "80")
            parts = self.restored("restored by a double click")
        self.plays_on(("1", ("", "1", "2", "3")), ("GPPP", "PPPP", "PPPP", "PPPP"))

        # Fullscreen, as the compositor's own key asks for it, and back.
        self.point(*centre(parts["client"]))
        self.grows("fullscreen", lambda: desktop.xdotool("key", "super+shift+f"),
                   lambda s: s[0] >= self.pixels[0] - 1 and s[1] >= self.pixels[1] - 1)
        desktop.xdotool("key", "super+shift+f")
        parts = self.restored("back from fullscreen")
        self.away()

        game = self.game
        self.click(parts["buttons"][0])
        try:
            game.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.fail("the close button did not end the game")
        log = desktop.log(game.name)
        self.assertEqual(game.proc.returncode, 0, log)
        self.assertNotRegex(log, r"Sanitizer|runtime error:|[Pp]rotocol error")

    def test_minimise_hides_the_window(self):
        self.click(self.opened["buttons"][2])
        wait_for("the window minimised", lambda: grid_box(screen()) is None)
        self.game.stop()


class TitleBarAtScale1(TitleBar, unittest.TestCase):
    pass


class TitleBarAtScale1_25(TitleBar, unittest.TestCase):
    QT_SCALE = "1.25"


class TitleBarAtScale1_5(TitleBar, unittest.TestCase):
    QT_SCALE = "1.5"


class TitleBarAtScale2(TitleBar, unittest.TestCase):
    QT_SCALE = "2"


class TitleBarOnAnOutputOfScale2(TitleBar, unittest.TestCase):
    OUTPUT = 600, 450
    WESTON_SCALE = 2


class Sizes(unittest.TestCase):
    """Whatever size the compositor gives the window, the game plays on: one
    that holds the board (a user's resize here; a tiled half or quarter under
    GNOME and KDE, test_desktops) is taken with the board centred in it, and
    a smaller one that comes with no state grows back to hold the board; a
    maximised or fullscreen size smaller than the board, on a small output or
    at a large scale, is taken too, the board showing what fits from its
    top-left corner, with no protocol error and the game in progress kept;
    restored, the window has the board's size again."""

    def weston(self, width, height):
        socket = harness.start_weston(desktop, width, height, backend="x11")
        self.addCleanup(desktop.stop, desktop.procs[-1])
        return socket

    def start(self, socket, scale="1"):
        Sizes.launches = getattr(Sizes, "launches", 0) + 1
        game = harness.WaylandGame(desktop, harness.program(), socket, name="brikato-sizes-%d" % Sizes.launches,
                                   QT_SCALE_FACTOR=scale)
        self.addCleanup(desktop.stop, game.proc)
        return game

    def key(self, width, height, keys):
        # weston's own bindings act on the window that has the keyboard: the
        # game's, once the pointer has entered the output.
        desktop.xdotool("mousemove", "--sync", width + 50, height + 50)
        time.sleep(0.2)
        desktop.xdotool("mousemove", "--sync", width // 2, height // 2)
        time.sleep(0.2)
        desktop.xdotool("key", keys)

    def drag(self, start, by, button="1", keys=()):
        x, y = start
        desktop.xdotool("mousemove", "--sync", 1100, 900)
        time.sleep(0.2)
        desktop.xdotool("mousemove", "--sync", x, y)
        time.sleep(0.2)
        for key in keys:
            desktop.xdotool("keydown", key)
        desktop.xdotool("mousedown", button)
        for step in range(1, 11):
            time.sleep(0.05)
            desktop.xdotool("mousemove", "--sync", x + by[0] * step // 10, y + by[1] * step // 10)
        time.sleep(0.2)
        desktop.xdotool("mouseup", button)
        for key in keys:
            desktop.xdotool("keyup", key)
        desktop.xdotool("mousemove", "--sync", 5, 700)

    def drag_resize(self, client, by):
        """Drags the bottom-right corner of the frame that Qt draws round the
        client area `client` by `by` pixels, as a user resizes a window."""
        self.drag((client[2] + 2, client[3] + 2), by)

    def settled_parts(self, game, what, check):
        def probe():
            game._alive()
            parts = window_parts(screen())
            return parts if parts and check(parts) else None

        try:
            return wait_for(what, probe, timeout=10, interval=0.2)
        except harness.Failure:
            self.fail("%s: the window shows %s\n%s" % (what, window_parts(screen()), desktop.log(game.name)))

    def test_a_size_that_holds_the_board_is_taken_and_a_smaller_one_grows_back(self):
        socket = self.weston(1000, 800)
        game = self.start(socket)
        opened = self.settled_parts(game, "the window on the output", lambda p: True)
        # Moved first (super and the left button) to the output's top left,
        # where it has room to grow.
        to = (60 - opened["client"][0], 100 - opened["client"][1])
        self.drag(centre(opened["client"]), to, keys=("super",))
        opened = self.settled_parts(game, "the window moved", lambda p: p["client"][:2] == (60, 100))
        client, grid = opened["client"], opened["grid"]
        designed = size(client)

        self.drag_resize(client, (240, 160))
        self.settled_parts(game, "the window resized bigger", lambda p: size(p["client"])[0] > designed[0] + 150)
        grown = harness.settle(lambda: window_parts(screen()), quiet=1)
        self.assertEqual(size(grown["grid"]), size(grid), "the board kept its size")
        for now, then, area_now, area_then in zip(centre(grown["grid"]), centre(grid), centre(grown["client"]),
                                                  centre(client)):
            self.assertLessEqual(abs((now - area_now) - (then - area_then)), 2, "the board centred: %s" % grown)
        game.press(game.buttons()["1"])
        wait_for("1 sliding", lambda: game.board()[0][:2] == ("1", ""))

        # Smaller than the board: it grows back to hold it, and no more.
        now = grown["client"]
        self.drag_resize(now, (-(size(now)[0] - 100), -(size(now)[1] - 80)))
        back = self.settled_parts(game, "the window grown back to hold the board",
                                  lambda p: size(p["client"]) == designed)
        self.assertEqual(size(back["grid"]), size(grid))
        self.assertEqual(game.board()[0][:2], ("1", ""), "the game goes on")
        game.stop()

    def test_a_forced_size_smaller_than_the_board_keeps_the_game(self):
        for width, height, scale in ((1280, 720, "3"), (300, 200, "1")):
            with self.subTest(output="%dx%d" % (width, height), QT_SCALE_FACTOR=scale):
                self.check_forced(width, height, scale)

    def check_forced(self, width, height, scale):
        socket = self.weston(width, height)
        game = self.start(socket, scale)
        opened = wait_for("the board on the output", lambda: grid_box(harness.x_picture(desktop.display)),
                          interval=0.2)
        game.press(game.buttons()["1"])
        played = (("1", "") + OPENING[0][2:],) + OPENING[1:]
        wait_for("1 sliding", lambda: game.board() == played)
        for keys, what in (("super+shift+m", "maximised"), ("super+shift+f", "fullscreen")):
            self.key(width, height, keys)
            # Its top-left corner moves with the window and shows; the rest
            # of the board as far as the output reaches.
            moved = wait_for("the window %s" % what,
                             lambda: game._alive() or (grid_box(harness.x_picture(desktop.display)) or opened) != opened,
                             timeout=10, interval=0.2)
            self.assertTrue(moved)
            time.sleep(1)
            game._alive()
            self.assertEqual(game.board(), played, "the game in progress kept, %s" % what)
            self.key(width, height, keys)
            wait_for("the window restored from %s" % what,
                     lambda: game._alive() or grid_box(harness.x_picture(desktop.display)) == opened,
                     timeout=10, interval=0.2)
        game.press(game.buttons()["2"])
        wait_for("2 sliding", lambda: game.board()[0][:3] == ("1", "2", ""))
        game.stop()


def game_px(points):
    return harness.qround(points * 96 / 72)


if __name__ == "__main__":
    unittest.main()
