"""Every way the game's platform can fail to start, each giving one line on
stderr that says what is wrong and what to do, exit status 1, and no abort.
One more case starts: a Wayland session whose Qt lacks the Wayland plugin
gets the X11 window.

    python3 no_display.py <the built game> <Qt's X11 platform plugin>

Needs Xvfb (xvfb) and xauth (xauth), on PATH.
"""
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

GAME, X11_PLUGIN = (os.path.abspath(sys.argv.pop(1)) for _ in range(2))

RU_NO_DISPLAY = "brikato: не найден графический дисплей ({}): запустите игру в графическом сеансе"
EN_NO_DISPLAY = "no graphical display found ({}): start the game in a graphical session"


def free_display_number():
    """A display number no X server holds, in this or any mount namespace."""
    with open("/proc/net/unix") as table:
        taken = set(re.findall(r"/tmp/\.X11-unix/X(\d+)", table.read()))
    number = 97
    while str(number) in taken or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return number


class Xvfb:
    """A private X server that lets in only clients holding its cookie."""

    def __init__(self, folder):
        self.cookies = os.path.join(folder, "server.xauth")
        cookie = os.urandom(16).hex()
        subprocess.run(["xauth", "-q", "-f", self.cookies, "add", ":0", "MIT-MAGIC-COOKIE-1", cookie], check=True,
                       stderr=subprocess.DEVNULL)
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            # -noreset: a game that leaves must not make the next one meet a
            # server starting again.
            ["Xvfb", "-displayfd", str(write_end), "-auth", self.cookies, "-noreset", "-nolisten", "tcp", "-screen",
             "0", "640x480x24"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            self.display = ":" + numbers.readline().strip()
        if self.display == ":":
            raise RuntimeError("Xvfb did not start")
        # The server takes every cookie in its file; a client looks for its display's.
        subprocess.run(["xauth", "-q", "-f", self.cookies, "add", self.display, "MIT-MAGIC-COOKIE-1", cookie],
                       check=True)

    def stop(self):
        self.process.terminate()
        self.process.wait()


class FailedStartTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="brikato-no-display-")
        cls.xvfb = Xvfb(cls.folder)
        # A socket that takes connections where a Wayland compositor's would.
        cls.compositor_path = os.path.join(cls.folder, "wayland-listening")
        cls.compositor = socket.socket(socket.AF_UNIX)
        cls.compositor.bind(cls.compositor_path)
        cls.compositor.listen(8)
        # The game on its own, where Qt finds only the platform plugins named:
        # a machine without the rest (qt.conf beside the program moves Qt's
        # plugin folder).
        cls.copies = {}
        for name, kept in (("none", []), ("x11-only", [X11_PLUGIN])):
            folder = os.path.join(cls.folder, name)
            os.makedirs(os.path.join(folder, "plugins", "platforms"))
            for plugin in kept:
                os.symlink(plugin, os.path.join(folder, "plugins", "platforms", os.path.basename(plugin)))
            with open(os.path.join(folder, "qt.conf"), "w") as conf:
                conf.write(f"[Paths]\nPlugins={folder}/plugins\n")
            cls.copies[name] = shutil.copy(GAME, folder)

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.stop()
        cls.compositor.close()
        shutil.rmtree(cls.folder)

    def start(self, env, game=None, args=(), timeout=60):
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE",
                                      "QT_QPA_PLATFORM", "QT_QPA_PLATFORM_PLUGIN_PATH", "XAUTHORITY")}
        environment["XDG_RUNTIME_DIR"] = self.folder
        if "ASAN_OPTIONS" in environment:
            # Built with AddressSanitizer: what it finds in the X libraries is theirs, not the game's.
            environment["ASAN_OPTIONS"] += ":suppressions=" + os.path.join(os.path.dirname(__file__), "e2e",
                                                                          "asan.supp")
        environment.update(env)
        return subprocess.run([game or GAME, *args], env=environment, capture_output=True, text=True,
                              stdin=subprocess.DEVNULL, timeout=timeout)

    def test_each_failure_is_one_line_and_status_1(self):
        number = free_display_number()
        refused = self.xvfb.display
        nowhere = os.path.join(self.folder, "no-such-compositor")
        cases = [
            ("no DISPLAY", {}, None, (),
             re.escape(f"{RU_NO_DISPLAY.format('DISPLAY не задан')} / {EN_NO_DISPLAY.format('DISPLAY is not set')}")),
            ("a DISPLAY with no server", {"DISPLAY": f":{number}"}, None, (),
             re.escape(f"{RU_NO_DISPLAY.format(f'DISPLAY=:{number}')} / {EN_NO_DISPLAY.format(f'DISPLAY=:{number}')}")),
            ("a Wayland session with neither display", {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": nowhere,
                                                         "DISPLAY": f":{number}"}, None, (),
             re.escape(RU_NO_DISPLAY.format(f"WAYLAND_DISPLAY={nowhere}, DISPLAY=:{number}"))
             + ".* / " + re.escape(EN_NO_DISPLAY.format(f"WAYLAND_DISPLAY={nowhere}, DISPLAY=:{number}"))),
            ("an unreachable Wayland display", {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": nowhere}, None, (),
             re.escape(f"{RU_NO_DISPLAY.format(f'WAYLAND_DISPLAY={nowhere}')} или уберите QT_QPA_PLATFORM / "
                       f"{EN_NO_DISPLAY.format(f'WAYLAND_DISPLAY={nowhere}')}, or unset QT_QPA_PLATFORM")),
            ("a platform that does not exist", {"QT_QPA_PLATFORM": "no-such-platform"}, None, (),
             re.escape("brikato: в Qt нет платформы «no-such-platform» (QT_QPA_PLATFORM=no-such-platform): "
                       "уберите QT_QPA_PLATFORM; есть ") + r".*\bxcb\b.* / "
             + re.escape('Qt has no platform "no-such-platform" (QT_QPA_PLATFORM=no-such-platform): '
                         "unset QT_QPA_PLATFORM; there are ") + r".*\bxcb\b.*"),
            ("a platform that does not exist, asked for with -platform", {}, None, ("-platform", "no-such-platform"),
             re.escape("brikato: в Qt нет платформы «no-such-platform» (-platform no-such-platform): уберите -platform")
             + ".* / .*leave out -platform;.*"),
            ("Wayland asked for without its plugin",
             {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": self.compositor_path}, "none", (),
             re.escape("brikato: не установлен модуль Qt для платформы «wayland» (QT_QPA_PLATFORM=wayland): "
                       "установите пакет qt6-wayland или уберите QT_QPA_PLATFORM / "
                       "Qt's platform plugin \"wayland\" is not installed (QT_QPA_PLATFORM=wayland): "
                       "install the package qt6-wayland or unset QT_QPA_PLATFORM")),
            ("an X server that refuses the connection",
             {"DISPLAY": refused, "XAUTHORITY": os.path.join(self.folder, "no-cookies")}, None, (),
             re.escape(f"brikato: X-сервер DISPLAY={refused} отказал в подключении: нет разрешения, "
                       f"проверьте XAUTHORITY / the X server at DISPLAY={refused} refused the connection: "
                       "not authorised, check XAUTHORITY")),
        ]
        for name, env, copy, args, line in cases:
            with self.subTest(name):
                result = self.start(env, self.copies.get(copy), args)
                self.assertEqual(result.returncode, 1, f"exit status {result.returncode}, printed\n{result.stderr}")
                self.assertRegex(result.stderr, f"^{line}\n$")
                self.assertEqual(result.stdout, "")

    def test_a_wayland_session_without_the_wayland_plugin_plays_on_x11(self):
        env = {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": self.compositor_path,
               "DISPLAY": self.xvfb.display, "XAUTHORITY": self.xvfb.cookies}
        try:
            result = self.start(env, self.copies["x11-only"], timeout=5)
        except subprocess.TimeoutExpired:
            return  # still playing: the window is open
        self.fail(f"the game stopped, exit status {result.returncode}:\n{result.stderr}")


if __name__ == "__main__":
    unittest.main()
