"""sway, the tiling Wayland compositor, on its headless back end: run as an
ordinary user (sway refuses to start as root), with its IPC socket for
swaymsg. The game on it is a WaylandGame on the socket's full path."""

import os
import subprocess

from .waits import Failure, wait_for

TOOLS = {"sway": "sway", "swaymsg": "sway", "setpriv": "util-linux"}
NOBODY = 65534


class Sway:
    """sway on `desktop`, its output `width` x `height`."""

    def __init__(self, desktop, width=1024, height=768):
        self.desktop = desktop
        self.runtime = os.path.join(desktop.dir, "sway")
        os.mkdir(self.runtime, 0o700)
        os.chown(self.runtime, NOBODY, NOBODY)
        os.chmod(desktop.dir, 0o755)  # for the user sway runs as, to reach its own folder
        config = os.path.join(self.runtime, "config")
        with open(config, "w") as f:
            f.write("output HEADLESS-1 resolution %dx%d\n" % (width, height))
        os.chown(config, NOBODY, NOBODY)
        self.env = dict(desktop.env, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman",
                        XDG_RUNTIME_DIR=self.runtime, HOME=self.runtime)
        self.env.pop("DISPLAY", None)
        argv = ["sway", "--config", config]
        if os.getuid() == 0:
            argv = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"] + argv
        self.proc = desktop.start("sway", argv, env=self.env)

        def up():
            if self.proc.poll() is not None:
                raise Failure("sway exited:\n" + desktop.log("sway"))
            names = os.listdir(self.runtime)
            sockets = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
            ipc = [n for n in names if n.startswith("sway-ipc")]
            return (sockets[0], ipc[0]) if sockets and ipc else None

        socket, ipc = wait_for("sway's sockets", up)
        self.socket = os.path.join(self.runtime, socket)
        self.env["SWAYSOCK"] = os.path.join(self.runtime, ipc)

    def msg(self, *command):
        out = subprocess.run(["swaymsg", *command], env=self.env, capture_output=True, timeout=20)
        if out.returncode:
            raise Failure("swaymsg %s: %s" % (" ".join(command), (out.stdout + out.stderr).decode().strip()))
        return out.stdout.decode()

    def close(self):
        self.desktop.stop(self.proc)
