"""The game under a real window manager: openbox on the test's own X server,
set not to centre new windows itself. The window must come up centred frame
and all, and stay where it came up; it must carry its title, show the focus
on "1" once it has the keyboard, move the focus with the arrow keys, come
back from being minimised as it was, and end cleanly when the window manager
closes it."""

import subprocess
import unittest

import harness
from harness import OPENING, TITLE, cell_rect, settle, wait_for

desktop = None


def setUpModule():
    global desktop
    desktop = harness.open_desktop(harness.OPENBOX_TOOLS)
    harness.start_openbox(desktop)


def xlib():
    from Xlib import display

    return display.Display(desktop.display)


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
        """The window manager's frame round the game's window: the ancestor
        that is a child of the root. Its rect on the screen and its id."""
        d = xlib()
        try:
            window = d.create_resource_object("window", self.game.window)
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


if __name__ == "__main__":
    unittest.main()
