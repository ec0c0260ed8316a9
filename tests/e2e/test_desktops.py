"""The game on the desktops users run. Under X11 the window managers, each
on an X server of its own: GNOME's mutter and KDE's KWin, xfwm4 (Xfce),
metacity and marco (GNOME Flashback, MATE), icewm, fluxbox and twm, beside
openbox. The frame comes up centred on the screen's work area (what the
manager's own panel leaves) within 3 pixels, and the game plays: whether
the manager tells of its frame before the window is mapped (openbox, xfwm4,
metacity), tells of another frame than it draws (icewm, fluxbox, KWin), or
tells of none (twm). On Wayland the compositors that tile: mutter and KWin
nested on the X server, where super+Left (Meta+Left) tiles the window to
the output's left half, and the same key again (mutter) or a drag by the
title bar (KWin) puts it back, and sway, which tiles every
window: the window takes its tile's size with the board centred in it, and
plays; put back, or floating, it has the board's size."""

import os
import shutil
import time
import unittest

import harness
from harness import wait_for

desktop = None


def setUpModule():
    global desktop
    desktop = harness.open_desktop(dict(harness.WINDOW_MANAGER_TOOLS, **harness.WAYLAND_TOOLS, **harness.SWAY_TOOLS,
                                        mutter="mutter", kwin_wayland="kwin-wayland"))


def frame_and_work_area(screen, window):
    """The manager's frame round the window (the root's child that holds it)
    and the root's _NET_WORKAREA (the whole screen without one), each
    (x, y, width, height)."""
    from Xlib import X, display

    d = display.Display(screen.display)
    try:
        root = d.screen().root
        w = d.create_resource_object("window", window)
        while w.query_tree().parent.id != root.id:
            w = w.query_tree().parent
        g = w.get_geometry()
        area = root.get_full_property(d.intern_atom("_NET_WORKAREA"), X.AnyPropertyType)
        work = tuple(area.value[:4]) if area else (0, 0, 1280, 1024)
        return (g.x, g.y, g.width + 2 * g.border_width, g.height + 2 * g.border_width), work
    finally:
        d.close()


class WindowManagers(unittest.TestCase):
    def test_the_frame_comes_up_centred_on_the_work_area_under_each(self):
        for name in harness.WINDOW_MANAGERS:
            with self.subTest(window_manager=name):
                screen = harness.Screen(desktop, prefix="brikato-wm-")
                self.addCleanup(screen.close)
                harness.start_window_manager(screen, name)
                game = screen.launch(harness.program())
                try:
                    def centred():
                        (x, y, w, h), (ax, ay, aw, ah) = frame_and_work_area(screen, game.window)
                        off = (x + w / 2 - (ax + aw / 2), y + h / 2 - (ay + ah / 2))
                        return off if max(map(abs, off)) <= 3 else None

                    try:
                        wait_for("the frame centred", centred, timeout=5)
                    except harness.Failure:
                        self.fail("%s: frame and work area %s" % (name, frame_and_work_area(screen, game.window)))
                    game.press(game.buttons()["1"])
                    wait_for("1 sliding", lambda: game.board()[0][:2] == ("1", ""))
                finally:
                    game.close()
                screen.close()


def window_and_board(game):
    """On Wayland, from the accessibility tree: the window's size, and where
    the board's top-left corner stands in it (the grid's backdrop's place
    less its own on the board), in Qt's pixels."""
    from gi.repository import Atspi

    frame = next(game.app.get_child_at_index(i) for i in range(game.app.get_child_count()))
    window = frame.get_extents(Atspi.CoordType.WINDOW)
    (backdrop,) = game.buttons()[""]
    grid = backdrop.get_extents(Atspi.CoordType.WINDOW)
    return (window.width, window.height), (grid.x - harness.qround(harness.GRID_LEFT * 96 / 72),
                                           grid.y - harness.qround(harness.GRID_TOP * 96 / 72))


DESIGNED = tuple(harness.qround(points * 96 / 72) for points in harness.CLIENT)


class Tiling(unittest.TestCase):
    """Under a tiling compositor the window takes the size of its tile, with
    the board centred in it, and plays; floating, it has the board's size;
    resized, it takes the new size."""

    def board_centred_in(self, game, size):
        def probe():
            got, corner = window_and_board(game)
            return got == size and all(abs(c - (s - d) / 2) <= 1 for c, s, d in zip(corner, size, DESIGNED))

        try:
            wait_for("the window %s with the board centred" % (size,), probe, timeout=10)
        except harness.Failure:
            self.fail("the window and the board's corner: %s, not %s with the board centred" %
                      (window_and_board(game), size))

    def test_sway(self):
        import json

        sway = harness.Sway(desktop)
        self.addCleanup(sway.close)
        game = harness.WaylandGame(desktop, harness.program(), sway.socket, name="brikato-sway")
        self.addCleanup(game.stop)

        def tile():
            tree = json.loads(sway.msg("-t", "get_tree"))
            todo = [tree]
            while todo:
                node = todo.pop()
                if node.get("pid") == game.proc.pid:
                    return node["window_rect"]["width"], node["window_rect"]["height"]
                todo += node.get("nodes", []) + node.get("floating_nodes", [])
            return None

        size = wait_for("the game's tile", tile)
        self.assertGreater(size, DESIGNED)
        self.board_centred_in(game, size)
        game.press(game.buttons()["1"])
        wait_for("1 sliding", lambda: game.board()[0][:2] == ("1", ""))

        sway.msg("floating", "enable")
        self.board_centred_in(game, DESIGNED)
        sway.msg("resize", "set", "600", "500")  # its frame and all
        self.board_centred_in(game, wait_for("the floating window resized", lambda: tile() != DESIGNED and tile()))
        self.assertEqual(game.board()[0][:2], ("1", ""))

    def nested(self, name, argv, socket):
        """A compositor nested on the desktop's X server: its output a
        window there, at the screen's corner, where xdotool's keys reach it."""
        proc = desktop.start(name, argv)
        self.addCleanup(desktop.stop, proc)
        path = os.path.join(desktop.env["XDG_RUNTIME_DIR"], socket)

        def up():
            if proc.poll() is not None:
                raise harness.Failure("%s exited:\n%s" % (name, desktop.log(name)))
            return os.path.exists(path)

        wait_for("%s's socket" % name, up, timeout=30)
        game = harness.WaylandGame(desktop, harness.program(), socket, name="brikato-" + name)
        self.addCleanup(game.stop)
        self.board_centred_in(game, DESIGNED)
        return game

    def key(self, keys):
        # The compositor's window has the pointer, and so the keyboard.
        desktop.xdotool("mousemove", "--sync", 300, 300)
        time.sleep(0.3)
        desktop.xdotool("key", keys)

    def drag_title_bar(self):
        """Drags the window, tiled to the output's left half (the output
        being at the screen's corner), by the middle of its title bar
        down and to the right, as a user takes a tiled window out of its
        tile with the pointer."""
        desktop.xdotool("mousemove", "--sync", 250, 12)
        desktop.xdotool("mousedown", 1)
        for x in range(260, 600, 20):
            desktop.xdotool("mousemove", "--sync", x, x // 2)
            time.sleep(0.05)
        desktop.xdotool("mouseup", 1)

    def tiles_and_restores(self, game, keys, restore=None):
        """Tiles the window with keys, plays a move in its tile, and puts
        it back: with restore, or by the same keys again."""
        self.key(keys)
        size = wait_for("the window tiled", lambda: (lambda s: s if s != DESIGNED else None)(window_and_board(game)[0]),
                        timeout=10)
        self.board_centred_in(game, size)
        game.press(game.buttons()["1"])
        wait_for("1 sliding", lambda: game.board()[0][:2] == ("1", ""))
        if restore:
            restore()
        else:
            self.key(keys)
        self.board_centred_in(game, DESIGNED)
        self.assertEqual(game.board()[0][:2], ("1", ""))
        return size

    def test_gnome_mutter_tiles_with_super_left(self):
        game = self.nested("mutter", ["mutter", "--nested", "--wayland", "--no-x11", "--wayland-display",
                                      "wayland-mutter"], "wayland-mutter")
        width, height = self.tiles_and_restores(game, "super+Left")
        self.assertLess(width, height, "half of the output")

    def test_kde_kwin_tiles_with_meta_left(self):
        argv = ["kwin_wayland", "--x11-display", desktop.display, "--socket", "wayland-kwin", "--width", "1024",
                "--height", "768", "--no-lockscreen"]
        try:
            game = self.nested("kwin_wayland", argv, "wayland-kwin")
        except PermissionError:
            # Where the machine lets no program take the capability that
            # Debian gives kwin_wayland (a container's), a copy without it.
            argv[0] = os.path.join(desktop.dir, "kwin_wayland")
            shutil.copy(shutil.which("kwin_wayland"), argv[0])
            game = self.nested("kwin_wayland", argv, "wayland-kwin")
        # KWin 5 puts the window back on Meta+Left again, KWin 6 (Plasma 6)
        # keeps it in its tile there; both let it go when it is dragged away.
        width, height = self.tiles_and_restores(game, "super+Left", restore=self.drag_title_bar)
        self.assertLess(width, height, "half of the output")


if __name__ == "__main__":
    unittest.main()
