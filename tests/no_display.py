"""Every way the game's platform can fail to start, each ending within a few
seconds in one line on stderr that says what is wrong and what to do, exit
status 1, and no abort. Where that line cannot name the cause, Qt's own
reason follows it; what the X server or GLib say themselves stays before it.
Two cases start: a Wayland session whose Qt lacks the Wayland plugin gets the
X11 window, and so does a copy of the game beside a qt.conf whose plugin
folder holds Qt's X11 plugin alone. Qt reads the options that the command
line leaves for it, and no others.

    python3 no_display.py <the built game> <Qt's X11 platform plugin> <the qt_options probe>

Needs Xvfb (xvfb) and xauth (xauth), on PATH.
"""
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

GAME, X11_PLUGIN, QT_OPTIONS = (os.path.abspath(sys.argv.pop(1)) for _ in range(3))

RU_NO_DISPLAY = "brikato: не найден графический дисплей ({}): запустите игру в графическом сеансе"
EN_NO_DISPLAY = "no graphical display found ({}): start the game in a graphical session"
# The start's time limit, in seconds: a start that hangs ends after it.
LIMIT = 10
# Lines that others wrote before the game's own (the X server's words, GLib's,
# a platform plugin's own warnings, which Qt 6.8's plugins give in Qt's
# default category and the game shows as they come).
OTHERS = r"(?:(?!brikato:)[^\n]*\n)*"


def no_x_server(display):
    return re.escape(f"brikato: не удалось подключиться к графическому дисплею ({display}): проверьте, что его сервер "
                     f"работает и пускает вас (XAUTHORITY) / could not connect to the graphical display ({display}): "
                     "check that its server is running and lets you in (XAUTHORITY)")


def wayland_gone(display):
    return re.escape(f"{RU_NO_DISPLAY.format(f'WAYLAND_DISPLAY={display}')} или уберите QT_QPA_PLATFORM / "
                     f"{EN_NO_DISPLAY.format(f'WAYLAND_DISPLAY={display}')}, or unset QT_QPA_PLATFORM")


def crashed(display):
    return re.escape(f"brikato: запуск прервался (SIGSEGV): проверьте графический дисплей ({display}) / "
                     f"the start broke off (SIGSEGV): check the graphical display ({display})")


def wayland_broke(display):
    """A Wayland connection that broke as the game started: Qt's plugin ends
    the program after its own line; or our line, where Qt's gives up without
    a word, or crashed."""
    return (OTHERS + r"[^\n]*\bWayland\b[^\n]*|" + wayland_gone(display) + "|" + OTHERS
            + crashed(f"WAYLAND_DISPLAY={display}"))


def no_answer(displays):
    return re.escape(f"brikato: Qt не запустился за {LIMIT} с: не ответили графический дисплей ({displays}) или "
                     f"службы сеанса (D-Bus) / Qt did not start within {LIMIT} s: the graphical display ({displays}) "
                     "or the session's services (D-Bus) did not answer")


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


class Server:
    """Takes connections and then closes each at once, or keeps it and says
    nothing: a Unix socket at a path, or TCP on 127.0.0.1 where an X display
    number's port is free ("127.0.0.1:N")."""

    def __init__(self, closes, path=None):
        if path:
            self.socket = socket.socket(socket.AF_UNIX)
            self.socket.bind(path)
            self.address = path
        else:
            self.socket = socket.socket()
            for number in range(150, 250):
                try:
                    self.socket.bind(("127.0.0.1", 6000 + number))
                    break
                except OSError:
                    continue
            self.address = f"127.0.0.1:{number}"
        self.socket.listen(64)
        self.kept = []
        self.closes = closes
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                connection, _ = self.socket.accept()
            except OSError:
                return
            if self.closes:
                connection.close()
            else:
                self.kept.append(connection)

    def close(self):
        self.socket.close()
        for connection in self.kept:
            connection.close()


class FailedStartTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="brikato-no-display-")
        cls.xvfb = Xvfb(cls.folder)
        cls.x_session = {"DISPLAY": cls.xvfb.display, "XAUTHORITY": cls.xvfb.cookies}
        # A socket that takes connections where a Wayland compositor's would.
        cls.compositor_path = os.path.join(cls.folder, "wayland-listening")
        cls.compositor = socket.socket(socket.AF_UNIX)
        cls.compositor.bind(cls.compositor_path)
        cls.compositor.listen(8)
        cls.servers = {
            "closing compositor": Server(True, os.path.join(cls.folder, "wayland-closing")),
            "silent compositor": Server(False, os.path.join(cls.folder, "wayland-silent")),
            "closing X server": Server(True),
            "silent X server": Server(False),
        }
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
        # Qt's KMS back end for eglfs, told of a DRM device that is not there.
        cls.kms_config = os.path.join(cls.folder, "kms.json")
        with open(cls.kms_config, "w") as config:
            config.write('{"device": "%s"}\n' % os.path.join(cls.folder, "no-such-card"))

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.stop()
        cls.compositor.close()
        for server in cls.servers.values():
            server.close()
        shutil.rmtree(cls.folder)

    def environment(self, env):
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE",
                                      "QT_QPA_PLATFORM", "QT_QPA_PLATFORM_PLUGIN_PATH", "XAUTHORITY")}
        environment["XDG_RUNTIME_DIR"] = self.folder
        if "ASAN_OPTIONS" in environment:
            # Built with AddressSanitizer: what it finds in the X libraries is theirs, not the game's.
            environment["ASAN_OPTIONS"] += ":suppressions=" + os.path.join(os.path.dirname(__file__), "e2e",
                                                                          "asan.supp")
        environment.update(env)
        return environment

    def start(self, env, game=None, args=(), timeout=60, prefix=(), shell=None):
        # A shell for a redirection of the game's output: the game is "$0".
        command = ["sh", "-c", shell, game or GAME, *args] if shell else [*prefix, game or GAME, *args]
        return subprocess.run(command, env=self.environment(env), capture_output=True, text=True,
                              stdin=subprocess.DEVNULL, timeout=timeout)

    def test_each_failure_is_one_line_and_status_1(self):
        number = free_display_number()
        refused = self.xvfb.display
        nowhere = os.path.join(self.folder, "no-such-compositor")
        closing_x, silent_x = self.servers["closing X server"].address, self.servers["silent X server"].address
        closing_wayland = self.servers["closing compositor"].address
        silent_wayland = self.servers["silent compositor"].address
        x_socket = f"/tmp/.X11-unix/X{refused[1:]}"
        unknown_platform = (
            "brikato: в Qt нет платформы «no-such-platform» (QT_QPA_PLATFORM=no-such-platform): уберите QT_QPA_PLATFORM"
            ' / Qt has no platform "no-such-platform" (QT_QPA_PLATFORM=no-such-platform): unset QT_QPA_PLATFORM')
        # name, environment, copy of the game, arguments, what stderr holds;
        # then, where needed, what the game runs under.
        cases = [
            ("no DISPLAY", {}, None, (),
             re.escape(f"{RU_NO_DISPLAY.format('DISPLAY не задан')} / {EN_NO_DISPLAY.format('DISPLAY is not set')}")),
            ("a DISPLAY with no server", {"DISPLAY": f":{number}"}, None, (), no_x_server(f"DISPLAY=:{number}")),
            ("a Wayland session with neither display", {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": nowhere,
                                                         "DISPLAY": f":{number}"}, None, (),
             OTHERS + no_x_server(f"WAYLAND_DISPLAY={nowhere}, DISPLAY=:{number}")),
            ("an unreachable Wayland display", {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": nowhere}, None, (),
             OTHERS + wayland_gone(nowhere)),
            # The platforms Qt has follow, in Qt's own words.
            ("a platform that does not exist", {"QT_QPA_PLATFORM": "no-such-platform"}, None, (),
             re.escape(unknown_platform) + r" \(Qt: [^\n]*\bxcb\b[^\n]*\)"),
            ("a platform that does not exist, asked for with -platform", {}, None, ("-platform", "no-such-platform"),
             re.escape("brikato: в Qt нет платформы «no-such-platform» (-platform no-such-platform): уберите -platform")
             + ".* / .*: leave out -platform \\(Qt: [^\n]*\\bxcb\\b[^\n]*\\)"),
            # Qt's plugin folder full of files that are no plugins: not a word of them.
            ("a platform that does not exist, Qt's plugins looked for in /etc",
             {"QT_QPA_PLATFORM": "no-such-platform", "QT_QPA_PLATFORM_PLUGIN_PATH": "/etc"}, None, (),
             re.escape(unknown_platform) + r" \(Qt: [^\n]*\)"),
            ("Wayland asked for without its plugin",
             {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": self.compositor_path}, "none", (),
             re.escape("brikato: не установлен модуль Qt для платформы «wayland» (QT_QPA_PLATFORM=wayland): "
                       "установите пакет qt6-wayland или уберите QT_QPA_PLATFORM / "
                       "Qt's platform plugin \"wayland\" is not installed (QT_QPA_PLATFORM=wayland): "
                       "install the package qt6-wayland or unset QT_QPA_PLATFORM")),
            # The server's refusal first, as libxcb writes it.
            ("an X server that refuses the connection",
             {"DISPLAY": refused, "XAUTHORITY": os.path.join(self.folder, "no-cookies")}, None, (),
             r"Authorization required[^\n]*\n" + OTHERS + no_x_server(f"DISPLAY={refused}")),
            ("an X server that takes the connection and closes it", {"DISPLAY": closing_x}, None, (),
             no_x_server(f"DISPLAY={closing_x}")),
            ("an X server that never answers", {"DISPLAY": silent_x}, None, (), no_answer(f"DISPLAY={silent_x}")),
            ("a compositor that never answers", {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": silent_wayland,
                                                 "DISPLAY": f":{number}"}, None, (),
             no_answer(f"WAYLAND_DISPLAY={silent_wayland}, DISPLAY=:{number}")),
            # Qt's Wayland plugin ends the program itself, after its own line
            # (and, where it got as far as a screen, its note on that).
            # (Qt 6.8's gives up without a word: then our line names the display.)
            # Now and then Qt 6.4's crashes instead, on a busy machine: then our
            # line says so, after Qt's lines.
            ("a compositor that takes the connection and closes it",
             {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": closing_wayland}, None, (), wayland_broke(closing_wayland)),
            ("WAYLAND_DISPLAY naming an X server", {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": x_socket}, None,
             (), wayland_broke(x_socket)),
            ("too few open files for Qt's plugins", self.x_session, None, (),
             re.escape("brikato: не хватает открытых файлов: разрешено лишь 4 (ulimit -n), поднимите предел / "
                       "out of open files: only 4 are allowed (ulimit -n), raise the limit"), ("prlimit", "--nofile=4")),
            # GLib's own line first: it stops the program with a trap.
            ("too few open files for GLib", {**self.x_session, "LC_ALL": "C.UTF-8"}, None, (),
             r"(?:[^\n]*\n)*(?:[^\n]*GLib[^\n]*Too many open files[^\n]*\n)?"
             + re.escape("brikato: не хватает открытых файлов: разрешено лишь 5 (ulimit -n), поднимите предел / "
                         "out of open files: only 5 are allowed (ulimit -n), raise the limit"),
             ("prlimit", "--nofile=5")),
            # Qt's own words on the framebuffer and the DRM device are kept.
            ("a framebuffer that is not there", {"QT_QPA_PLATFORM": f"linuxfb:fb={nowhere}"}, None, (),
             f"(?=[\\s\\S]*{re.escape(nowhere)})" + OTHERS
             + re.escape(f"brikato: у платформы Qt «linuxfb» (QT_QPA_PLATFORM=linuxfb:fb={nowhere}) нет экрана:"
                         f" уберите QT_QPA_PLATFORM / Qt's platform \"linuxfb\" (QT_QPA_PLATFORM=linuxfb:fb="
                         f"{nowhere}) has no screen: unset QT_QPA_PLATFORM") + r"(?: \(Qt: [^\n]*\))?"),
            ("eglfs without a DRM device", {"QT_QPA_PLATFORM": "eglfs", "QT_QPA_EGLFS_KMS_CONFIG": self.kms_config},
             None, (),
             "(?=[\\s\\S]*no-such-card)" + OTHERS
             + re.escape('brikato: Qt не смог запустить платформу «eglfs» (QT_QPA_PLATFORM=eglfs): уберите '
                         'QT_QPA_PLATFORM / Qt could not start the platform "eglfs" (QT_QPA_PLATFORM=eglfs): '
                         'unset QT_QPA_PLATFORM (Qt: ') + r"[^\n]*\)"),
        ]
        for name, env, copy, args, line, *prefix in cases:
            with self.subTest(name):
                result = self.start(env, self.copies.get(copy), args, timeout=LIMIT + 20, prefix=prefix[0] if prefix
                                    else ())
                self.assertEqual(result.returncode, 1, f"exit status {result.returncode}, printed\n{result.stderr}")
                self.assertRegex(result.stderr, f"^(?:{line})\n$")
                self.assertEqual(result.stdout, "")

    def test_an_x_server_that_closes_at_once_never_ends_the_game_by_sigpipe(self):
        display = self.servers["closing X server"].address
        for _ in range(20):
            result = self.start({"DISPLAY": display}, timeout=LIMIT + 20)
            self.assertEqual(result.returncode, 1, f"exit status {result.returncode}, printed\n{result.stderr}")

    def test_a_crash_before_the_window_opens_is_one_line_and_status_1(self):
        # A plugin that crashes while the compositor keeps it waiting: the
        # crash stood in for by the signal itself.
        silent_wayland = self.servers["silent compositor"].address
        game = subprocess.Popen([GAME], env=self.environment({"QT_QPA_PLATFORM": "wayland",
                                                              "WAYLAND_DISPLAY": silent_wayland}),
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        time.sleep(2)
        game.send_signal(signal.SIGSEGV)
        _, stderr = game.communicate(timeout=LIMIT + 20)
        self.assertEqual(game.returncode, 1, f"exit status {game.returncode}, printed\n{stderr}")
        self.assertRegex(stderr, f"^{OTHERS}{crashed(f'WAYLAND_DISPLAY={silent_wayland}')}\n$")

    def test_an_answer_that_cannot_be_written_is_an_error(self):
        for name, shell in (("--help to a full disk", 'exec "$0" --help >/dev/full'),
                            ("--version to a closed stdout", 'exec "$0" --version >&-')):
            with self.subTest(name):
                result = self.start({}, shell=shell)
                self.assertNotEqual(result.returncode, 0, result.stderr)
                self.assertRegex(result.stderr, "^brikato: не удалось вывести ответ: [^\n]+ / could not write the "
                                                "answer: [^\n]+\n$")

    def test_the_x11_window_opens(self):
        cases = (
            ("a Wayland session without the Wayland plugin",
             {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": self.compositor_path, **self.x_session}),
            ("a copy beside its qt.conf", self.x_session),
        )
        for name, env in cases:
            with self.subTest(name):
                try:
                    result = self.start(env, self.copies["x11-only"], timeout=5)
                except subprocess.TimeoutExpired:
                    continue  # still playing: the window is open
                self.fail(f"the game stopped, exit status {result.returncode}:\n{result.stderr}")

    def test_qt_reads_the_options_that_the_command_line_leaves_for_it(self):
        result = self.start({**self.x_session, "QT_QPA_PLATFORM": "xcb"}, QT_OPTIONS)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
