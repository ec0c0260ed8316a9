"""The game played by ear: Debian's screen reader, Orca, runs on the private
desktop with a home and settings of its own and its speech sent nowhere, and
what it would say is read from its debug log. A player who only hears the
game learns where the focused tile stands, the clock after each move, and
that a shuffle dealt a new game."""

import json
import os
import random
import re
import subprocess
import threading
import time
import unittest

import harness
from harness import SHUFFLE, TITLE, wait_for

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)? ?(?:\{.*\})?$")
HERE = os.path.dirname(os.path.abspath(__file__))
desktop = None


def setUpModule():
    global desktop
    # The screen reader itself, and pgrep to wait for another run's Orca.
    harness.need_tools({"orca": "orca", "pgrep": "procps"})
    desktop = harness.Desktop()
    unittest.addModuleCleanup(desktop.close)


def other_orcas():
    """The ids of the screen readers this user runs; Orca starts only when
    there is none (it looks for them by this same name)."""
    out = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, timeout=10)
    return out.stdout.split()


class Orca:
    """Orca on the desktop, speaking into its log. Its debug output goes to a
    pseudo-terminal, where each line arrives as it is written (to a file it
    would come in blocks, long after); a thread keeps it drained, so that Orca
    never waits on a full terminal."""

    def __init__(self, desktop):
        home = os.path.join(desktop.dir, "orca-home")
        prefs = os.path.join(home, "prefs")
        for sub in ("config", "data", "cache", "prefs"):
            os.makedirs(os.path.join(home, sub), exist_ok=True)
        silent = {"speechServerFactory": "silent_speech", "speechServerInfo": None}
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            json.dump({"general": silent, "pronunciations": {}, "keybindings": {},
                       "profiles": {"default": dict(silent, profile=["Default", "default"])}}, f)
        env = dict(desktop.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                   PYTHONPATH=HERE, LANG="C.UTF-8", LANGUAGE="C")
        self.desktop, self.lock = desktop, threading.Lock()
        argv = ["orca", "-u", prefs, "--debug-file", "/proc/self/fd/1"]
        # One Orca a user: wait for any other (another test run's) to stop. If
        # two start at once, each finds the other and leaves; then each waits
        # a different while and tries again.
        for attempt in range(5):
            wait_for("other screen readers of this user to stop", lambda: not other_orcas(), timeout=120,
                     interval=0.5)
            self._start(argv, env)
            try:
                wait_for("Orca to speak its first words", lambda: self.said() or self._alive(), timeout=60)
                return
            except harness.Failure:
                if "Another screen reader process is already running" not in self.log() or attempt == 4:
                    raise
                self.close()
                time.sleep(random.uniform(0.5, 3))

    def _start(self, argv, env):
        self.lines = []
        master, slave = os.openpty()
        try:
            self.proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=slave, stderr=slave,
                                         start_new_session=True, preexec_fn=harness._die_with_parent)
        finally:
            os.close(slave)
        self.desktop.procs.append(self.proc)
        self.reader = threading.Thread(target=self._read, args=(master,), daemon=True)
        self.reader.start()

    def _alive(self):
        if self.proc.poll() is not None:
            raise harness.Failure("Orca exited with status %s:\n%s" % (self.proc.returncode, self.log()))
        return None

    def _read(self, fd):
        pending = b""
        while True:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            pending += chunk
            *complete, pending = pending.split(b"\n")
            with self.lock:
                # The terminal ends each line with "\r\n".
                self.lines.extend(line.decode(errors="replace").rstrip("\r") for line in complete)
        os.close(fd)

    def log(self):
        with self.lock:
            return "\n".join(self.lines[-200:])

    def said(self, since=0):
        """What Orca has spoken, one utterance a line, from line `since` of its log."""
        with self.lock:
            lines = self.lines[since:]
        # Each line is "SPEECH OUTPUT: '<text>'" and then, perhaps, the voice.
        return [m.group(1) for m in map(SPOKEN.search, lines) if m]

    def mark(self):
        with self.lock:
            return len(self.lines)

    def wait_to_say(self, what, since, match, timeout=20):
        """Waits until the speech from `since` on satisfies match(text), the
        utterances joined by ' | '; returns that text."""
        def probe():
            self._alive()
            text = " | ".join(self.said(since))
            return text if match(text) else None

        try:
            return wait_for(what, probe, timeout=timeout)
        except harness.Failure as e:
            raise harness.Failure("%s; Orca said: %s" % (e, " | ".join(self.said(since)))) from None

    def close(self):
        self.desktop.stop(self.proc)
        self.reader.join(timeout=5)


def button(name):
    """What Orca says of a push button, not matching a longer name ("11")."""
    return re.compile(r"(?<![\w.])%s push button" % re.escape(name))


def place(row, col):
    return "ряд %d, столбец %d" % (row + 1, col + 1)


def where(board, name):
    return next((r, c) for r in range(4) for c in range(4) if board[r][c] == name)


class ByEar(unittest.TestCase):
    def setUp(self):
        self.game = desktop.launch(harness.program())
        self.addCleanup(self.game.close)
        self.orca = Orca(desktop)
        self.addCleanup(self.orca.close)

    def test_focus_moves_and_a_new_game_are_spoken(self):
        game, orca = self.game, self.orca

        mark = orca.mark()
        game.focus()
        said = orca.wait_to_say("the window and the focused tile", mark,
                                lambda t: "%s frame" % TITLE in t and button("1").search(t) and place(0, 1) in t)
        self.assertNotIn("Сек.", said)

        # Tab to the next tile: its number, then where it stands.
        mark = orca.mark()
        game.key("Tab")
        orca.wait_to_say("tile 3 and its place", mark, lambda t: button("3").search(t) and place(0, 3) in t)

        # Space moves 1, 2 and 3 along the top row; the clock is spoken
        # unasked, as the label shows it.
        mark = orca.mark()
        game.key("space")
        said = orca.wait_to_say("the clock after the move", mark, lambda t: re.search(r"Сек\.: +\d+", t))
        wait_for("the move to end", lambda: game.board()[0] == ("1", "2", "3", ""))
        self.assertEqual(re.search(r"Сек\.: +(\d+)", said).group(1), str(game.clock()))

        # Back to 1, which tells the place it moved to, then round to the
        # shuffle button, and press it: a new game.
        mark = orca.mark()
        game.key("shift+Tab")
        orca.wait_to_say("tile 1 at its new place", mark, lambda t: button("1").search(t) and place(0, 0) in t)
        mark = orca.mark()
        game.key("shift+Tab")
        orca.wait_to_say("the shuffle button", mark, lambda t: button(SHUFFLE).search(t))
        mark = orca.mark()
        game.key("space")
        said = orca.wait_to_say("the new game", mark, lambda t: "Новая игра" in t)
        self.assertNotIn("Сек.", said)
        self.assertEqual(game.label_text(), "")

        # Tab comes round to tile 1 again, which tells its new place.
        board = harness.settle(game.board)
        mark = orca.mark()
        game.key("Tab")
        orca.wait_to_say("tile 1 at its place after the shuffle", mark,
                         lambda t: button("1").search(t) and place(*where(board, "1")) in t)


if __name__ == "__main__":
    unittest.main()
