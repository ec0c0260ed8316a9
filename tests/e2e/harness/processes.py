"""The processes a test starts: each in a process group of its own with its
output in a log, and each stopped by its id with whatever it started, however
the test ends. This process is their subreaper: what they leave behind comes
back here, to be stopped and collected here rather than by init."""

import atexit
import ctypes
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

_open = []  # what to stop if the test is interrupted


def close_all():
    for group in list(_open):
        group.close()


def _interrupted(signum, frame):
    close_all()
    os._exit(128 + signum)


atexit.register(close_all)


def _libc():
    return ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    # A process left behind by a test killed outright is
    # told to stop too (by SIGTERM, so that it can stop what it started in turn).
    _libc().prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def _reap():
    """Collects the exit status of processes orphaned to this one."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def _children():
    """Maps each process id to the ids of its living children."""
    tree = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except (OSError, IndexError):
                continue
            if fields[0] != "Z":
                tree.setdefault(int(fields[1]), []).append(int(entry))
    return tree


def _family(pid):
    """A process and all its descendants."""
    tree, family, todo = _children(), [], [pid]
    while todo:
        pid = todo.pop()
        family.append(pid)
        todo.extend(tree.get(pid, []))
    return family


def read_line(fd, proc, timeout=15):
    """The first line written to fd (which it then closes), or what came
    before proc exited or the time ran out."""
    data = b""
    deadline = time.monotonic() + timeout
    try:
        while not data.endswith(b"\n") and time.monotonic() < deadline:
            if select.select([fd], [], [], 0.1)[0]:
                chunk = os.read(fd, 4096)
                if not chunk:
                    break
                data += chunk
            elif proc.poll() is not None:
                break
    finally:
        os.close(fd)
    return data.decode().strip()


class Processes:
    """Processes started for a test, with a private directory for their logs
    and whatever else they write."""

    def __init__(self, prefix):
        _libc().prctl(36, 1)  # PR_SET_CHILD_SUBREAPER
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(sig, _interrupted)
        _open.append(self)
        self.dir = tempfile.mkdtemp(prefix=prefix)
        self.procs = []
        self.env = dict(os.environ)

    def start(self, name, argv, env=None, pass_fds=(), stdin=subprocess.DEVNULL, output=None, die_with_parent=True):
        """Starts argv in self.env or env, its output going to the log `name`
        or to the file descriptor `output`. With die_with_parent false it
        outlives this process if this one is killed outright, unless it ends
        by itself then (as a program does that reads stdin from here)."""
        log = open(os.path.join(self.dir, name + ".log"), "ab") if output is None else None
        try:
            proc = subprocess.Popen(argv, env=env or self.env, stdin=stdin, stdout=log or output, stderr=log or output,
                                    pass_fds=pass_fds, start_new_session=True,
                                    preexec_fn=_die_with_parent if die_with_parent else None)
        finally:
            if log:
                log.close()
        self.procs.append(proc)
        return proc

    def log(self, name):
        try:
            with open(os.path.join(self.dir, name + ".log"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def stop(self, proc):
        """Stops a process, its process group and whatever it started."""
        family = _family(proc.pid)
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid in family:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            try:
                os.killpg(proc.pid, sig)
            except (ProcessLookupError, PermissionError):
                pass
            try:
                proc.wait(timeout=3)
                break
            except subprocess.TimeoutExpired:
                continue
        if proc in self.procs:
            self.procs.remove(proc)
        _reap()

    def _stop_orphans(self):
        """Stops what is left: processes that the stopped ones started apart
        from themselves (as a bus starts the services it activates), which
        came back to this process when their parents ended."""
        for sig in (signal.SIGTERM, signal.SIGKILL):
            deadline = time.monotonic() + 3
            while True:
                _reap()
                left = _family(os.getpid())[1:]
                if not left or time.monotonic() > deadline:
                    break
                for pid in left:
                    try:
                        os.kill(pid, sig)
                    except ProcessLookupError:
                        pass
                time.sleep(0.05)
            if not left:
                return

    def close(self):
        for proc in reversed(list(self.procs)):
            self.stop(proc)
        self._stop_orphans()
        shutil.rmtree(self.dir, ignore_errors=True)
        if self in _open:
            _open.remove(self)
