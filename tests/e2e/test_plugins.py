"""What the game loads as it starts, seen from outside the running program:
its window icon is the shipped PNGs, every size a desktop picks from, yet no image-format plugin is loaded or even looked through for
them; and no input-method plugin is loaded,
on X11 or on Wayland (the game takes no text), unless the environment names
one, which is then loaded as in any Qt program; no desktop theme that gives
the game nothing it draws with, where any other Qt program loads one; and
none of fontconfig's caches of the machine's fonts."""

import os
import subprocess
import unittest

import harness
from harness import wait_for
from harness.game import ASAN_SUPPRESSIONS

ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "icons")
# The sizes a desktop picks from, from a task bar's 16 to a switcher's 128
# (the 256-pixel picture, which would cost the start-up time, it takes from
# the desktop entry's icon).
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128)
ICON_PNGS = [os.path.join(ICONS, "%dx%d" % (n, n), "io.github.brikato.Brikato.png") for n in ICON_SIZES]

# XDG_CURRENT_DESKTOP of the desktops built on GTK, for which Qt loads its
# GTK 3 theme, and of others, for which it does not; PANTHEON, which later
# Qt versions put among the first.
DESKTOPS = ("GNOME", "ubuntu:GNOME", "Budgie:GNOME", "XFCE", "MATE", "X-Cinnamon", "X-CINNAMON", "UNITY", "LXDE",
            "PANTHEON", "KDE", "LXQt", "sway", "")

desktop = None
socket = None  # weston's


def theme_probe():
    """tests/desktop_theme_probe, named by BRIKATO_THEME_PROBE."""
    path = os.environ.get("BRIKATO_THEME_PROBE", "")
    if not os.access(path, os.X_OK):
        raise harness.Failure("BRIKATO_THEME_PROBE=%r does not name the built build/release/tests/desktop_theme_probe" % path)
    return path


def setUpModule():
    global desktop, socket
    # Besides weston, GdkPixbuf, which reads the PNG here: a reader other than Qt's;
    # and Qt's GTK 3 theme, which a desktop's Qt has (libqt6gui6 recommends it).
    plugins = subprocess.run([theme_probe(), "plugins"], capture_output=True, check=True, timeout=30).stdout
    gtk_theme = os.path.join(plugins.decode().strip(), "platformthemes", "libqgtk3.so")
    harness.need_tools({**harness.WAYLAND_TOOLS, gtk_theme: "qt6-gtk-platformtheme"})
    desktop = harness.Desktop()
    unittest.addModuleCleanup(desktop.close)
    socket = harness.start_weston(desktop)


def mapped_plugins(pid):
    """The Qt plugins mapped into a process, as "kind/file" ("platforms/libqxcb.so")."""
    with open("/proc/%d/maps" % pid) as f:
        paths = {fields[5].strip() for fields in (line.split(None, 5) for line in f) if len(fields) == 6}
    return {"/".join(p.split("/")[-2:]) for p in paths if "/qt6/plugins/" in p}


def window_icon(game):
    """The window's _NET_WM_ICON, what a task bar shows: {(width, height): [0xAARRGGBB, ...]}."""
    from Xlib import Xatom, display

    d = display.Display(desktop.display)
    try:
        prop = d.create_resource_object("window", game.window).get_full_property(
            d.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)
    finally:
        d.close()
    values, icons = list(prop.value) if prop else [], {}
    while len(values) >= 2:
        width, height = values[0], values[1]
        icons[(width, height)] = values[2:2 + width * height]
        values = values[2 + width * height:]
    return icons


def png_pixels(path):
    """A PNG's pixels as 0xAARRGGBB, row by row."""
    import gi

    gi.require_version("GdkPixbuf", "2.0")
    from gi.repository import GdkPixbuf

    pixbuf = GdkPixbuf.Pixbuf.new_from_file(path)
    assert pixbuf.get_n_channels() == 4, path
    data, stride = pixbuf.get_pixels(), pixbuf.get_rowstride()
    pixels = []
    for y in range(pixbuf.get_height()):
        for x in range(pixbuf.get_width()):
            r, g, b, a = data[y * stride + 4 * x:y * stride + 4 * x + 4]
            pixels.append(a << 24 | r << 16 | g << 8 | b)
    return (pixbuf.get_width(), pixbuf.get_height()), pixels


def premultiplied(argb):
    """Colour as it is drawn: where the alpha is partial the window system's
    copy has been premultiplied and back, which may move a channel by one."""
    a = argb >> 24
    return a, tuple((argb >> shift & 0xFF) * a / 255 for shift in (16, 8, 0))


class Plugins(unittest.TestCase):
    def test_the_icon_is_the_shipped_picture_and_no_image_plugin_is_looked_through(self):
        game = desktop.launch(harness.program(), QT_DEBUG_PLUGINS="1")
        self.addCleanup(game.close)
        pngs = dict(png_pixels(path) for path in ICON_PNGS)
        icons = wait_for("the window's icon", lambda: window_icon(game))
        self.assertEqual(sorted(icons), sorted(pngs))
        for size, expected in pngs.items():
            for i, (got, want) in enumerate(zip(icons[size], expected)):
                (got_alpha, got_colour), (want_alpha, want_colour) = premultiplied(got), premultiplied(want)
                self.assertEqual(got_alpha, want_alpha, "%s: alpha at %d,%d" % (size, i % size[0], i // size[0]))
                self.assertLessEqual(max(abs(g - w) for g, w in zip(got_colour, want_colour)), 1, "%s: colour at %d,%d:"
                                     " %08x, not %08x" % (size, i % size[0], i // size[0], got, want))

        plugins = mapped_plugins(game.proc.pid)
        self.assertIn("platforms/libqxcb.so", plugins)  # the check sees Qt's plugins at all
        self.assertNotIn("imageformats", {p.split("/")[0] for p in plugins}, plugins)
        # Not even opened to read what they offer: Qt's plugin log names
        # every folder it looks through.
        self.assertEqual([line for line in desktop.log(game.name).splitlines() if "/imageformats" in line], [])

    def test_no_input_method_plugin_unless_the_environment_names_one(self):
        cases = (
            ("X11", {}, None),
            # Debian's desktops name this one for the user (im-config).
            # Without its daemon, Qt loads its compose-key plugin as well.
            ("X11", {"QT_IM_MODULE": "ibus"}, "libibusplatforminputcontextplugin.so"),
            # Where Qt takes the compositor's text input, or else loads the
            # compose-key plugin for a name it cannot load.
            ("Wayland", {}, None),
        )
        for platform, env, named in cases:
            with self.subTest(platform=platform, env=env):
                if platform == "X11":
                    game = desktop.launch(harness.program(), **env)
                    stop = game.close
                else:
                    game = harness.WaylandGame(desktop, harness.program(), socket)
                    stop = game.stop
                try:
                    plugins = mapped_plugins(game.proc.pid)
                finally:
                    stop()
                self.assertIn("platforms/libq%s.so" % ("xcb" if platform == "X11" else "wayland-generic"), plugins)
                input_methods = {p.split("/")[1] for p in plugins if p.startswith("platforminputcontexts/")}
                if named:
                    self.assertIn(named, input_methods, plugins)
                else:
                    self.assertEqual(input_methods, set(), plugins)

    def test_no_font_cache_of_the_machine_is_read_only_the_forms_faces(self):
        # fontconfig's caches of every font on the machine (megabytes on a
        # desktop) are read by a child of a moment, which picks the faces.
        game = desktop.launch(harness.program())
        try:
            wait_for("the window drawn", lambda: game.window)
            with open("/proc/%d/maps" % game.proc.pid) as f:
                mapped = {fields[5].strip() for fields in (line.split(None, 5) for line in f) if len(fields) == 6}
        finally:
            game.close()
        self.assertEqual(sorted(p for p in mapped if "/fontconfig/" in p and ".cache-" in p), [])
        self.assertTrue([p for p in mapped if p.endswith((".ttf", ".otf", ".ttc", ".pfb", ".t1"))], mapped)

    def started(self, mode, current_desktop):
        """What the theme probe started as `mode` ("qt" or "game") reports
        under XDG_CURRENT_DESKTOP=current_desktop: {"qt", "themes", "palette"}."""
        env = dict(desktop.env, XDG_CURRENT_DESKTOP=current_desktop)
        if "ASAN_OPTIONS" in env:
            # Built with AddressSanitizer: what it finds in the X libraries is theirs.
            env["ASAN_OPTIONS"] += ":suppressions=" + ASAN_SUPPRESSIONS
        out = subprocess.run([theme_probe(), mode], env=env, capture_output=True, timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr.decode())
        return dict(line.split(" ", 1) for line in out.stdout.decode().splitlines())

    def test_a_desktop_theme_that_gives_no_colours_is_left_out_and_any_other_kept(self):
        seen = {name: (self.started("qt", name), self.started("game", name)) for name in DESKTOPS}
        self.assertIn("libqgtk3.so", seen["GNOME"][0]["themes"])  # the check sees the theme at all
        # Where this Qt's GTK theme gives no colours the game leaves it out
        # on every desktop Qt loads it for: a desktop Qt adds to its list
        # would otherwise be found here.
        leaves_out = seen["GNOME"][1]["themes"] != seen["GNOME"][0]["themes"]
        for name, (qt, game) in seen.items():
            with self.subTest(desktop=name, qt=qt["qt"]):
                if leaves_out and "libqgtk3.so" in qt["themes"]:
                    self.assertEqual(game["themes"], "")
                    # Nothing the window draws with is lost.
                    self.assertEqual(game["palette"], qt["palette"])
                else:
                    self.assertEqual(game["themes"], qt["themes"])
                    self.assertEqual(game["palette"], qt["palette"])
        # The game itself starts as its own code does in the probe.
        game = desktop.launch(harness.program(), XDG_CURRENT_DESKTOP="GNOME")
        try:
            themes = sorted(p.split("/")[1] for p in mapped_plugins(game.proc.pid) if p.startswith("platformthemes/"))
        finally:
            game.close()
        self.assertEqual(",".join(themes), seen["GNOME"][1]["themes"])


if __name__ == "__main__":
    unittest.main()
