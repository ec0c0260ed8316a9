"""A Wayland compositor, weston, and the game on it: seen through AT-SPI
and the compositor's pixels (a Wayland client has no place on a screen that
another client could ask for)."""

import os
import re
import shutil
import subprocess
import sysconfig
import tempfile

from .game import RunningGame
from .pictures import pixbuf_picture
from .waits import Failure, wait_for

_MULTIARCH = sysconfig.get_config_var("MULTIARCH") or "x86_64-linux-gnu"
TOOLS = {
    "weston": "weston",
    "weston-screenshooter": "weston",
    "/usr/lib/%s/girepository-1.0/GdkPixbuf-2.0.typelib" % _MULTIARCH: "gir1.2-gdkpixbuf-2.0",
    "/usr/lib/%s/qt6/plugins/platforms/libqwayland-generic.so" % _MULTIARCH: "qt6-wayland",
}


def start_weston(desktop, width=1280, height=1024, backend="headless"):
    """Runs weston with the CPU renderer, so that there are pixels to look
    at, and returns its socket's name. The headless back end has no input
    devices; the x11 one shows the output in a window on the desktop's X
    server (at its top-left corner), where xdotool's pointer reaches it."""
    socket = "wayland-brikato-" + backend
    proc = desktop.start("weston-" + backend, [
        "weston", "--backend=%s-backend.so" % backend, "--use-pixman", "--width=%d" % width, "--height=%d" % height,
        "--socket=" + socket, "--no-config", "--idle-time=0",
        # the screenshooter answers any client only with --debug
        "--debug"])
    path = os.path.join(desktop.env["XDG_RUNTIME_DIR"], socket)

    def listening():
        if proc.poll() is not None:
            raise Failure("weston exited:\n" + desktop.log("weston-" + backend))
        return os.path.exists(path)

    wait_for("weston's socket", listening)
    return socket


def wayland_screenshot(desktop, socket):
    """The compositor's whole output, through weston-screenshooter."""
    env = dict(desktop.env, WAYLAND_DISPLAY=socket)
    env.pop("DISPLAY", None)
    shots = tempfile.mkdtemp(dir=desktop.dir)
    try:
        out = subprocess.run(["weston-screenshooter"], env=env, cwd=shots, capture_output=True, timeout=20)
        files = os.listdir(shots)
        if out.returncode or len(files) != 1:
            raise Failure("weston-screenshooter failed: %s" % out.stderr.decode(errors="replace").strip())
        return pixbuf_picture(os.path.join(shots, files[0]))
    finally:
        shutil.rmtree(shots, ignore_errors=True)


class WaylandGame(RunningGame):
    """The game on Qt's Wayland platform, on the compositor at `socket`."""

    def __init__(self, desktop, program, socket, name="brikato-wayland"):
        self.desktop, self.name, self.window = desktop, name, None
        env = dict(desktop.env, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=socket)
        env.pop("DISPLAY", None)
        if "ASAN_OPTIONS" in env:
            # What the EGL driver keeps for the process's life is allocated
            # from a module it unloads at exit: only a full unwind names the
            # driver, for the leak suppressions (tests/lsan.supp).
            env["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
        self._start(program, env)

    def stop(self):
        """Ends the game (a compositor without a close of its own for tests);
        it must still be running then, and have reported nothing."""
        self._alive()
        self.desktop.stop(self.proc)
        log = self.desktop.log(self.name)
        if re.search(r"Sanitizer|runtime error:|[Pp]rotocol error", log):
            raise Failure("the game reported:\n" + log)

    close = stop  # as GameTest ends every game
