"""The X11 window managers of Debian's desktops, each run on an X server of
its own: which program, from which package, and how it is told to start
without a compositor or a session of its own."""

import os

from .waits import Failure, wait_for

# name: (command line, Debian package)
WINDOW_MANAGERS = {
    "openbox": (["openbox", "--sm-disable"], "openbox"),
    "mutter": (["mutter", "--x11", "--replace"], "mutter"),
    "kwin_x11": (["kwin_x11", "--replace"], "kwin-x11"),
    "xfwm4": (["xfwm4", "--replace", "--compositor=off"], "xfwm4"),
    "metacity": (["metacity", "--replace", "--no-composite"], "metacity"),
    "marco": (["marco", "--replace", "--no-composite"], "marco"),
    "icewm": (["icewm"], "icewm"),
    "fluxbox": (["fluxbox"], "fluxbox"),
    "twm": (["twm"], "twm"),
}
# KWin draws its frames with Plasma's own decoration, as on a Plasma desktop;
# marco does not start without the MATE settings it reads.
# Breeze's frames: Plasma 5's plugin (Debian 12), or Plasma 6's (Debian 13).
BREEZE_FRAMES = ("/usr/lib/x86_64-linux-gnu/qt5/plugins/org.kde.kdecoration2/breezedecoration.so",
                 "/usr/lib/x86_64-linux-gnu/qt6/plugins/org.kde.kdecoration3/org.kde.breeze.so")
TOOLS = dict({argv[0]: package for argv, package in WINDOW_MANAGERS.values()}, **{
    next((path for path in BREEZE_FRAMES if os.path.exists(path)), BREEZE_FRAMES[0]): "breeze",
    "/usr/share/glib-2.0/schemas/org.mate.peripherals-mouse.gschema.xml": "mate-settings-daemon-common"})


def managed(display_name):
    """Whether some client of the X server manages its screen: it holds the
    root window's substructure redirection, which only one client can. Read
    from the root's event masks of all its clients, not by asking for the
    redirection: a probe that held it, however briefly, would make a window
    manager that asks in that moment fail and exit."""
    from Xlib import X, display

    d = display.Display(display_name)
    try:
        return bool(d.screen().root.get_attributes().all_event_masks & X.SubstructureRedirectMask)
    finally:
        d.close()


def start_window_manager(screen, name):
    """Runs the window manager `name` on the X server of `screen` (a
    Processes with a display and an environment), with a home of its own
    for what it writes, and waits until it manages the screen."""
    argv, _ = WINDOW_MANAGERS[name]
    env = dict(screen.env, HOME=screen.dir, XDG_CONFIG_HOME=os.path.join(screen.dir, "config"))
    proc = screen.start(name, argv, env=env)

    def running():
        if proc.poll() is not None:
            raise Failure("%s exited:\n%s" % (name, screen.log(name)))
        return managed(screen.display)

    wait_for("%s to manage the screen" % name, running, timeout=30)
    return proc
