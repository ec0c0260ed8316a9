"""Debian's screen reader, Orca, on the desktop: apart from the user's own
screen reader, with a home and settings of its own and its speech sent nowhere
(silent_speech.py); what it would say is read from its debug log."""

import collections
import json
import os
import re
import subprocess
import threading

from .waits import Failure, settle, wait_for

# The screen reader itself; unshare (and mount, for its /proc) to run it in a
# process namespace of its own; pgrep, with which Orca looks for the user's
# other screen readers.
TOOLS = {"orca": "orca", "unshare": "util-linux", "mount": "mount", "pgrep": "procps"}
# (Flat review's lines come with their voices in a list: "'...'[{...}]".)
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)? ?(?:\[?\{.*\}\]?)?$")
# What Orca was about when it spoke, as its log tells it, line by line: the
# event it took from its queue, or the key it was handling.
# (A key is handled twice: echoed, then acted on; named as its text, "Return"
# for KP_Enter on Orca 43, or as its key, "KP_Enter" on Orca 48.)
CAUSE = re.compile(r"EVENT MANAGER: Dequeued (\S+)|^vvvvv (?:PROCESS|CONSUME) ATSPI_KEY_(?:PRESSED|RELEASED)_EVENT: '([^']*)'")
# The events after which Orca speaks an announcement: Qt's own, or a
# notification appearing (where a notification stands in for it).
ANNOUNCED = ("object:announcement", "object:state-changed:showing")
FOCUSED = ("object:state-changed:focused", "focus:")
# Where the silent speech server is told to stop what it is saying.
STOPPED = "SILENT SPEECH: stopped"
# Every line Orca logs with a time of day begins so.
STAMP = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - ")
# How long a synthesiser takes to say a character, at least (Orca's default
# rate with speech-dispatcher and RHVoice or espeak-ng speaks Russian at some
# 12 to 15 characters a second): what is stopped sooner is cut short.
SECONDS_A_CHARACTER = 0.05


def seconds(line):
    """The time of day of a line of Orca's log, in seconds; None if it has none."""
    m = STAMP.match(line)
    return m and int(m.group(1)) * 3600 + int(m.group(2)) * 60 + float(m.group(3))
# Where Orca finds the silent speech server, by its module's name.
SPEECH_SERVERS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def other_orcas():
    """The ids of the screen readers this user runs, as Orca finds them when
    it starts (and then leaves, or with --replace stops them)."""
    out = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, timeout=10)
    return [int(pid) for pid in out.stdout.split()]


# A process namespace of its own, with /proc for it alone, where Orca is the
# only Orca: the user's own screen reader, and another test run's, stay out
# of its sight. Init there is a shell that waits for Orca, so that Orca is
# not process 1, to which a signal from inside (Orca's own kill of itself)
# never comes; Orca's end is the namespace's end, and unshare's end (the test
# killed outright) the end of all in it. Root makes the namespace as it is,
# and mounts its /proc itself (unshare's --mount-proc would first remount
# "/", which in a chroot is no mount point); an unprivileged user, and root
# where it may not (in a container), in a user namespace of its own, the
# same user inside.
WAIT = '"$@" & wait $!'
INIT = ["--pid", "--fork", "--kill-child", "--", "sh", "-c"]
WAYS_APART = ([["unshare", "--mount", "--propagation", "unchanged"] + INIT + [
    "mount --make-rprivate /proc && mount -t proc proc /proc && { %s; }" % WAIT, "orca-apart"]]
    if os.geteuid() == 0 else []) + [
    ["unshare", "--user", "--map-current-user", "--mount-proc"] + INIT + [WAIT, "orca-apart"]]


def apart():
    """The command line that runs a program apart, as the first way that
    works here shows; Failure if none does."""
    tried = []
    for way in WAYS_APART:
        out = subprocess.run(way + ["true"], capture_output=True, timeout=20)
        if out.returncode == 0:
            return way
        tried.append("%s: %s" % (" ".join(way[:way.index("--")]), out.stderr.decode(errors="replace").strip()))
    raise Failure("Orca cannot be run apart from the user's screen reader: " + "; ".join(tried))


Answer = collections.namedtuple("Answer", "cause text line")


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
                   PYTHONPATH=SPEECH_SERVERS, LANG="C.UTF-8", LANGUAGE="C")
        self.desktop, self.lock = desktop, threading.Lock()
        self._start(apart() + ["orca", "-u", prefs, "--debug-file", "/proc/self/fd/1"], env)
        wait_for("Orca to speak its first words", lambda: self.said() or self._alive(), timeout=60)
        # Orca 48 goes on to register for the events it listens to, and a
        # window activated before the game hears of that goes unspoken
        # (Orca 48 then says the frame without its focus): until its log is
        # quiet for a moment, Orca has not settled.
        settle(self.mark, quiet=0.5, timeout=20)

    def _start(self, argv, env):
        self.lines = []
        master, slave = os.openpty()
        try:
            self.proc = self.desktop.start("orca", argv, env=env, output=slave)
        finally:
            os.close(slave)
        self.reader = threading.Thread(target=self._read, args=(master,), daemon=True)
        self.reader.start()

    def _alive(self):
        if self.proc.poll() is not None:
            raise Failure("Orca exited with status %s:\n%s" % (self.proc.returncode, self.log()))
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

    def heard(self, since=0, until=None):
        """What Orca has spoken from line `since` of its log on, in answers: one
        for each event or key it handled and spoke after, as (cause, text), the
        cause the event's type ("object:state-changed:focused") or "key " and
        the key's name, the text its utterances joined by spaces; the cause
        is empty for speech whose event or key came before line `since`. With
        the line of the answer's first utterance, for its time. With
        `until`, up to that line."""
        with self.lock:
            lines = self.lines[since:until]
        answers, cause, handled = [], "", None
        for line in lines:
            m = CAUSE.search(line)
            if m:
                cause, handled = m.group(1) or "key " + m.group(2), None
                continue
            m = SPOKEN.search(line)
            if not m:
                continue
            if handled is None:
                handled = [cause, m.group(1), line]
                answers.append(handled)
            else:
                handled[1] += " " + m.group(1)
        return [Answer(*a) for a in answers]

    def know_roles(self, game):
        """Takes the words Orca says for the game's roles from AT-SPI, which
        gives them to Orca: each release's names its own way ("push button",
        "button")."""
        self.roles = {acc.get_role(): acc.get_localized_role_name() for acc in game.accessibles()}

    def role(self, role):
        return self.roles[role]

    def button(self, name):
        """What Orca says of a push button, not matching a longer name ("11"):
        its name, which for a tile goes on with its place ("3, ряд 1, столбец
        4"), then its role."""
        from gi.repository import Atspi

        return re.compile(r"(?<![\w.])(?<!столбец )%s(?:, ряд \d, столбец \d)? %s\b" % (
            re.escape(name), re.escape(self.role(Atspi.Role.PUSH_BUTTON))))

    def notifications(self, answers):
        """The texts of the announcements among `answers`, without the role
        name that Orca may say first (of a notification that stands in)."""
        from gi.repository import Atspi

        role = self.role(Atspi.Role.NOTIFICATION) + " "
        return [a.text[len(role):] if a.text.startswith(role) else a.text for a in answers if a.cause in ANNOUNCED]

    def wait_to_hear(self, what, since, match, timeout=20):
        """Waits until the answers from `since` on satisfy match(answers);
        returns them."""
        def probe():
            self._alive()
            answers = self.heard(since)
            return answers if match(answers) else None

        try:
            return wait_for(what, probe, timeout=timeout)
        except Failure as e:
            raise Failure("%s; Orca said: %s" % (e, " | ".join("(%s) %s" % a[:2] for a in self.heard(since)))) from None

    def mark(self):
        with self.lock:
            return len(self.lines)

    def cut_short(self, since=0, until=None):
        """What Orca began to say from line `since` of its log on (to line
        `until`) and then stopped before it could have been said to its end,
        as a synthesiser would: each utterance that a stop came after sooner
        than its length takes to speak."""
        with self.lock:
            lines = self.lines[since:until]
        cut, speaking = [], []  # (text, when it was handed to the server)
        for line in lines:
            m = SPOKEN.search(line)
            if m:
                speaking.append((m.group(1), seconds(line)))
            elif STOPPED in line:
                at = seconds(line)
                cut += [text for text, began in speaking
                        if text.strip() and began is not None and at is not None and
                        at - began < SECONDS_A_CHARACTER * len(text)]
                speaking = []
        return cut

    def wait_to_say(self, what, since, match, timeout=20):
        """Waits until the speech from `since` on satisfies match(text), the
        utterances joined by ' | '; returns that text."""
        def probe():
            self._alive()
            text = " | ".join(self.said(since))
            return text if match(text) else None

        try:
            return wait_for(what, probe, timeout=timeout)
        except Failure as e:
            raise Failure("%s; Orca said: %s" % (e, " | ".join(self.said(since)))) from None

    def close(self):
        if self.proc is not None:
            self.desktop.stop(self.proc)
            self.proc = None
            self.reader.join(timeout=5)

