"""The game under a real window manager: openbox on the test's own X server,
set not to centre new windows itself. The window must come up centred frame
and all, and stay where it came up; it must carry its title, show the focus
on "1" once it has the keyboard, move the focus with the arrow keys, come
back from being minimised as it was, and end cleanly when the window manager
closes it. On a screen smaller than the window, the frame's top-left corner
is on the screen, so that its title bar and "Смешать" can be reached."""

import subprocess
import time
import unittest

import harness
from harness import OPENING, SHUFFLE_RECT, TITLE, cell_rect, settle, wait_for

desktop = None


def setUpModule():
    global desktop
    desktop = harness.open_desktop(harness.OPENBOX_TOOLS)
    harness.start_openbox(desktop)


def xlib():
    from Xlib import display

    return display.Display(desktop.display)


def frame_of(display_name, game_window):
    """The window manager's frame round the game's window: the ancestor that
    is a child of the root. Its rect on the screen and its id."""
    from Xlib import display

    d = display.Display(display_name)
    try:
        window = d.create_resource_object("window", game_window)
        root = d.screen().root
        while True:
            parent = window.query_tree().parent
            if parent.id == root.id:
                break
            window = parent
        g = window.get_geometry()
        return (g.x, g.y, g.width + 2 * g.border_width, g.height + 2 * g.border_width), window.id
    finally:
        d.close()


class Openbox(harness.GameTest):
    def setUp(self):
        from Xlib import X

        # Every frame's moves from before the game starts: a window that is
        # placed after it is shown would be seen to jump.
        self.watch = xlib()
        self.addCleanup(self.watch.close)
        self.watch.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.watch.sync()
        super().setUp()

    def frame(self):
        return frame_of(desktop.display, self.game.window)

    def frame_moves(self, frame_id):
        """Where the frame stood when it was mapped, and every place it was
        moved to after that."""
        mapped_at, after = None, []
        place = None
        self.watch.sync()  # every event the server has sent so far is in
        while self.watch.pending_events():
            e = self.watch.next_event()
            name = type(e).__name__
            if name == "ConfigureNotify" and e.window.id == frame_id:
                place = (e.x, e.y)
                if mapped_at is not None and place != mapped_at:
                    after.append(place)
            elif name == "MapNotify" and e.window.id == frame_id and mapped_at is None:
                mapped_at = place
        return mapped_at, after

    def focus_marked(self, name):
        """Whether the tile named `name` shows its dotted focus mark: ink on
        the line three pixels inside its top edge, where a tile without the
        focus is plain."""
        game = self.game
        col, row = next((c, r) for r, line in enumerate(game.board()) for c, n in enumerate(line) if n == name)
        left, top, right, _ = game.rect_px(cell_rect(col, row))
        pic = game.picture()
        y = top + 3
        ink = sum(1 for x in range(left + 4, right - 4) if pic.at(x, y) != harness.PINK)
        return ink >= 3

    def test_centred_with_its_frame_titled_focused_and_closed_by_the_window_manager(self):
        from Xlib import X, protocol

        game = self.game
        (fx, fy, fw, fh), frame_id = wait_for("the frame", self.frame)
        _, _, cw, ch = game.geometry()
        self.assertGreater((fw, fh), (cw, ch), "openbox framed the window")
        screen = 1280, 1024
        centre = (fx + fw / 2, fy + fh / 2)
        self.assertLessEqual(abs(centre[0] - screen[0] / 2), 3, "frame %s" % ((fx, fy, fw, fh),))
        self.assertLessEqual(abs(centre[1] - screen[1] / 2), 3, "frame %s" % ((fx, fy, fw, fh),))
        mapped_at, moves = self.frame_moves(frame_id)
        self.assertEqual(mapped_at, (fx, fy), "the frame maps where it stays")
        self.assertEqual(moves, [], "the frame moved after it was mapped")

        d = xlib()
        try:
            window = d.create_resource_object("window", game.window)
            name = window.get_full_property(d.intern_atom("_NET_WM_NAME"), d.intern_atom("UTF8_STRING"))
            self.assertEqual(name.value.decode(), TITLE)

            # openbox gives a new window the keyboard: the focus is on "1",
            # and its mark is drawn.
            wait_for("the focus on 1", lambda: game.focused() == ["1"])
            wait_for("the focus mark on 1", lambda: self.focus_marked("1"))
            self.assertFalse(self.focus_marked("2"))

            # The arrow keys walk the board as it stands.
            for key, lands_on in (("Right", "2"), ("Right", "3"), ("Right", "3"), ("Down", "7"), ("Left", "6"),
                                  ("Left", "5"), ("Left", "4"), ("Up", "4"), ("Down", "8")):
                game.key(key)
                wait_for("%s to bring the focus to %s" % (key, lands_on), lambda: game.focused() == [lands_on])
            wait_for("the focus mark on 8", lambda: self.focus_marked("8"))
            # Space clicks it: 4 and 8 slide up, and the clock shows.
            game.key("space")
            played = (("4", "1", "2", "3"), ("8", "5", "6", "7"), ("", "9", "10", "11")) + OPENING[3:]
            wait_for("4 and 8 sliding up", lambda: game.board() == played)
            self.assertIsNotNone(game.clock(), game.label_text())

            # Minimised and back, as it was.
            board, label = game.board(), game.label_text()
            wm_state = d.intern_atom("WM_STATE")

            def state():
                p = window.get_full_property(wm_state, wm_state)
                return p.value[0] if p else None

            desktop.xdotool("windowminimize", "--sync", game.window)
            wait_for("the window iconified", lambda: state() == 3)  # IconicState
            desktop.xdotool("windowactivate", "--sync", game.window)
            wait_for("the window back", lambda: state() == 1)  # NormalState
            self.assertEqual(settle(game.board), board)
            self.assertEqual(game.label_text(), label)
            wait_for("the focus back on 8", lambda: game.focused() == ["8"])
            wait_for("the focus mark on 8 again", lambda: self.focus_marked("8"))
            self.assertEqual(self.frame()[0], (fx, fy, fw, fh), "the frame came back where it was")

            # Closed as the title bar's close button closes it: the window
            # manager is asked, and it tells the game.
            close = protocol.event.ClientMessage(window=window, client_type=d.intern_atom("_NET_CLOSE_WINDOW"),
                                                 data=(32, [X.CurrentTime, 2, 0, 0, 0]))
            mask = X.SubstructureRedirectMask | X.SubstructureNotifyMask
            d.screen().root.send_event(close, event_mask=mask)
            d.sync()
        finally:
            d.close()
        try:
            game.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.fail("the game did not exit when openbox closed its window")
        game.close()  # only checks its exit status and its log now


def set_fullscreen(display_name, window, on):
    """Asks the window manager to make a window fullscreen or not, as a
    pager or `wmctrl -b add,fullscreen` asks it (EWMH _NET_WM_STATE)."""
    from Xlib import X, display, protocol

    d = display.Display(display_name)
    try:
        message = protocol.event.ClientMessage(
            window=d.create_resource_object("window", window), client_type=d.intern_atom("_NET_WM_STATE"),
            data=(32, [1 if on else 0, d.intern_atom("_NET_WM_STATE_FULLSCREEN"), 0, 2, 0]))
        d.screen().root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        d.sync()
    finally:
        d.close()


class Fullscreen(harness.GameTest):
    """Made fullscreen by the window manager, the window covers the screen
    with the board centred on the backdrop, as on Wayland, and play goes on;
    back, it is where it was, at the board's size."""

    def test_fullscreen_centres_the_board_and_back_restores_the_window(self):
        game = self.game
        (frame, _), window = wait_for("the frame", lambda: frame_of(desktop.display, game.window)), game.geometry()
        set_fullscreen(desktop.display, game.window, True)
        wait_for("the window fullscreen", lambda: game.geometry() == (0, 0, 1280, 1024))
        left, top, right, bottom = game.rect_px(cell_rect(1, 0))
        width, height = game.px(harness.CLIENT[0]), game.px(harness.CLIENT[1])
        corner = ((1280 - width) // 2, (1024 - height) // 2)
        x, y, w, h = wait_for("tile 1 where the centred board puts it",
                              lambda: (lambda e: e if abs(e[0] - corner[0] - left) <= 1 else None)(
                                  game.extents(game.buttons()["1"])))
        self.assertLessEqual(abs(y - corner[1] - top), 1, (x, y, w, h))
        self.assertEqual((w, h), (right - left, bottom - top))
        # Clicked where it is drawn: 1 slides into the empty cell.
        game.click_at(x + w // 2, y + h // 2)
        wait_for("1 sliding left", lambda: game.board()[0][:2] == ("1", ""))

        set_fullscreen(desktop.display, game.window, False)
        wait_for("the window back where it was", lambda: game.geometry() == window)
        self.assertEqual(settle(lambda: frame_of(desktop.display, game.window)[0][:2]), frame[:2])
        self.assertEqual(game.board()[0][:2], ("1", ""))


class SmallScreen(harness.Screen):
    """An X server of its own whose screen is `width` x `height`, with openbox
    on it, on the suite's desktop's buses (the accessibility bus that this
    process talks to)."""

    def __init__(self, width, height):
        super().__init__(desktop, "%dx%d" % (width, height), "brikato-small-")
        try:
            harness.start_openbox(self)
        except BaseException:
            self.close()
            raise

class SmallScreens(unittest.TestCase):
    """A frame bigger than the screen has its top-left corner on it: the
    title bar is on the screen, and "Смешать" is, or comes on it when the
    window is dragged by its title bar; clicked, it shuffles."""

    def test_the_title_bar_and_the_shuffle_button_stay_in_reach(self):
        for width, height in ((320, 240), (100, 100)):
            with self.subTest(screen="%dx%d" % (width, height)):
                self.check(width, height)

    def check(self, width, height):
        screen = SmallScreen(width, height)
        self.addCleanup(screen.close)
        game = screen.launch(harness.program())
        try:
            (fx, fy, fw, fh), _ = wait_for("the frame", lambda: frame_of(screen.display, game.window))
            x, y, cw, ch = game.geometry()
            self.assertGreater((fw, fh), (cw, ch), "openbox framed the window")
            self.assertGreater(fw, width, "the frame is wider than the screen")
            self.assertEqual((fx, fy), (0, 0), "the frame's corner at the screen's")
            self.assertGreater(y - fy, 0, "a title bar above the window")

            # Where "Смешать" is on the screen; if it is not wholly on it,
            # the window is dragged left by its title bar until it is.
            left, top, right, bottom = game.rect_px(SHUFFLE_RECT)
            shift = max(0, x + right - (width - 4))
            if shift:
                grab = (width - 2, fy + (y - fy) // 2)
                self.assertLess(shift, grab[0], "a drag within the screen brings it on")
                screen.xdotool("mousemove", "--sync", *grab, "mousedown", "1")
                for step in range(1, 11):
                    time.sleep(0.05)
                    screen.xdotool("mousemove", "--sync", grab[0] - shift * step // 10, grab[1])
                screen.xdotool("mouseup", "1")
                wait_for("the window dragged %d pixels left" % shift, lambda: game.geometry()[0] <= x - shift)
                x = game.geometry()[0]
            middle = (x + (left + right) // 2, y + (top + bottom) // 2)
            self.assertTrue(0 <= middle[0] < width and 0 <= middle[1] < height, "Смешать at %s" % (middle,))
            screen.xdotool("mousemove", "--sync", *middle, "click", "1")
            wait_for("a shuffled board", lambda: game.board() != OPENING)
        finally:
            game.close()


if __name__ == "__main__":
    unittest.main()
