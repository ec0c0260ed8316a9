"""The game for Windows under wine, end to end: on an X server of its own,
driven by real X input (xdotool) and read through the project's own MSAA
client (msaa_probe.exe, under the same wine), as a player with a screen
reader on Windows would meet it.

    e2e_test.py --wine W --wineserver S --xvfb X --xdotool D --prefix P --game brikato.exe \
                --failing-game failing_game.exe --window-tests form_window_tests.exe --probe msaa_probe.exe

The wine prefix P has been made (windows_prefix: scripts/wine-prefix). Exits 0 when
every check passed; each check prints one line.
"""
import argparse
import os
import queue
import re
import subprocess
import sys
import threading
import time

ROLE_BUTTON, ROLE_TEXT = 43, 41
STATE_UNAVAILABLE, STATE_FOCUSED = 0x1, 0x4
CELL_POINTS, GRID_LEFT, GRID_TOP = 24, 72, 42
# The designed colours (game/layout.h), as the screen shows them.
TILE_PINK, CELL_GREY, BUTTON_ORANGE, BACKDROP_BLUE = "FFC0C0", "808080", "FFC080", "92A9C5"
CLOCK = re.compile(r"Сек\.: \d+")

failures = []


def check(ok, what):
    print(("ok - " if ok else "not ok - ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


class Probe:
    """msaa_probe.exe: commands in, lines out; events are kept apart."""

    def __init__(self, wine, probe, env):
        self.process = subprocess.Popen([wine, probe], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, env=env, text=True, encoding="utf-8")
        self.lines = queue.Queue()
        self.events = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def line(self, timeout=20):
        while True:
            line = self.lines.get(timeout=timeout)
            if line is None:
                raise RuntimeError("the MSAA client ended")
            if line.startswith("event "):
                self.events.append(line[6:])
                continue
            return line

    def ask(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        return self.line()

    def tree(self):
        self.process.stdin.write("tree\n")
        self.process.stdin.flush()
        objects = {}
        while (line := self.line()) != "end":
            _, ident, role, state, place, texts = line.split(" ", 5)
            name, description, action = texts.split("|")
            x, y, w, h = map(int, place.split(","))
            objects[int(ident)] = dict(role=int(role), state=int(state, 16), x=x, y=y, w=w, h=h, name=name,
                                       description=description, action=action)
        return objects

    def settle(self, seconds=0.6):
        """The events up to now, once the game has had time to raise them."""
        time.sleep(seconds)
        self.ask("focus")
        events, self.events = self.events, []
        return events

    def close(self):
        try:
            self.process.stdin.write("quit\n")
            self.process.stdin.flush()
        except OSError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def live(events):
    return [e.split("|")[0][5:] for e in events if e.startswith("live ")]


def shown(name):
    """What a control shows, from its accessible name: a grid control's goes
    on with its place ("3, ряд 1, столбец 4")."""
    return re.sub(r", ряд \d, столбец \d$", "", name)


def by_name(objects):
    """The objects by what they show."""
    return {shown(o["name"]): o for o in objects.values()}


def cell_of(tree, name, scale):
    """(row, column) from 1, of a control as it stands on the screen."""
    grid = tree[1]  # B0, the backdrop, is the grid's extent
    o = by_name(tree)[name]
    pitch = CELL_POINTS * scale
    return round((o["y"] - grid["y"]) / pitch) + 1, round((o["x"] - grid["x"]) / pitch) + 1


def start_xvfb(xvfb):
    read, write = os.pipe()
    server = subprocess.Popen([xvfb, "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def main():
    parser = argparse.ArgumentParser()
    for option in ("wine", "wineserver", "xvfb", "xdotool", "prefix", "game", "failing-game", "window-tests", "probe"):
        parser.add_argument("--" + option, required=True)
    args = parser.parse_args()
    env = dict(os.environ, WINEPREFIX=args.prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
               LC_ALL="C.UTF-8")
    env.pop("WAYLAND_DISPLAY", None)
    kill_wine = lambda: subprocess.run([args.wineserver, "-k"], env=env, stderr=subprocess.DEVNULL)
    started = time.monotonic()
    server, display = start_xvfb(args.xvfb)
    env["DISPLAY"] = display
    xdotool = lambda *a: subprocess.run([args.xdotool, *a], env=env, check=True)
    try:
        window_tests(args, env)
        play(args, env, xdotool)
        failure(args, env, xdotool)
        at_scales(args, env)
        kill_wine()
        no_display(args, env)
    finally:
        kill_wine()
        server.terminate()
        server.wait()
    print(f"# {len(failures)} failed; {time.monotonic() - started:.1f} s in all", flush=True)
    return 1 if failures else 0


def window_tests(args, env):
    """form_window_tests.exe: the Win32 side in-process (GoogleTest)."""
    run = subprocess.run([args.wine, args.window_tests], env=env, capture_output=True, text=True, timeout=120)
    failed = [line for line in run.stdout.splitlines() if line.startswith("[  FAILED")]
    summary = [line for line in run.stdout.splitlines() if line.startswith("[  PASSED") or line.startswith("[==========]")]
    check(run.returncode == 0, f"the window's own tests: {summary[-1:] + failed}")
    if run.returncode != 0:
        print(run.stdout, flush=True)


def start_game(args, env, exe=None):
    began = time.monotonic()
    game = subprocess.Popen([args.wine, exe or args.game], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    probe = Probe(args.wine, args.probe, env)
    check(probe.line(timeout=60) == "window", "the window titled Пятнашки is found, with WinEvents hooked")
    print(f"# window found {time.monotonic() - began:.2f} s after the start", flush=True)
    return game, probe


def whole_tree(probe):
    """The window is found as it is made; its controls follow within moments."""
    deadline = time.monotonic() + 10
    tree = probe.tree()
    while len([i for i in tree if i > 0]) < 19 and time.monotonic() < deadline:
        time.sleep(0.1)
        tree = probe.tree()
    return tree


def play(args, env, xdotool):
    game, probe = start_game(args, env)
    try:
        scale = 96 / 72
        tree = whole_tree(probe)
        names = by_name(tree)
        check(len([i for i in tree if i > 0]) == 19, "19 controls, each with its own accessible object")
        check(all(names.get(str(n), {}).get("role") == ROLE_BUTTON for n in range(1, 16)) and
              names.get("Смешать", {}).get("role") == ROLE_BUTTON, "tiles and Смешать are push buttons")
        empty = names.get("пустая клетка")
        check(empty is not None and empty["state"] & STATE_UNAVAILABLE and not empty["action"],
              "the empty cell is named, unavailable, without an action")
        check(tree[18]["role"] == ROLE_TEXT and tree[18]["name"] == "", "the clock label: static text, empty")
        check(all(names[str(n)]["action"] for n in range(1, 16)), "every tile has a default action")
        places = all(names[str(n)]["name"] == "%d, ряд %d, столбец %d" % ((n,) + cell_of(tree, str(n), scale))
                     and names[str(n)]["description"] == "" for n in range(1, 16))
        check(places, "each tile's name tells where it stands, after its number")
        check(all((o["w"], o["h"]) == (32, 32) for n, o in names.items() if n.isdigit()),
              "at 96 DPI a tile is 32 × 32 pixels")
        one = names["1"]
        colours = {
            "tile": probe.ask(f"pixel {one['x'] + 4} {one['y'] + 4}"),
            "empty": probe.ask(f"pixel {empty['x'] + 4} {empty['y'] + 4}"),
            "shuffle": probe.ask(f"pixel {names['Смешать']['x'] + 4} {names['Смешать']['y'] + 4}"),
            "window": probe.ask(f"pixel {tree[1]['x'] - 10} {tree[1]['y'] + 10}"),
        }
        check(colours == {"tile": "pixel " + TILE_PINK, "empty": "pixel " + CELL_GREY,
                          "shuffle": "pixel " + BUTTON_ORANGE, "window": "pixel " + BACKDROP_BLUE},
              f"the designed colours on the screen: {colours}")
        check(shown(probe.ask("focus")) == "focus 1", "the focus starts on 1")
        probe.settle(0.2)

        # A click by the X pointer: 4 slides up into the empty cell.
        four = names["4"]
        xdotool("mousemove", str(four["x"] + four["w"] // 2), str(four["y"] + four["h"] // 2), "click", "1")
        said = live(probe.settle())
        check(len(said) == 1 and re.fullmatch(CLOCK.pattern + r"\. 4: ряд 1, столбец 1\.", said[0]),
              f"a click moves 4 up, announced once: {said}")
        tree = probe.tree()
        check(cell_of(tree, "4", scale) == (1, 1) and cell_of(tree, "пустая клетка", scale) == (2, 1),
              "4 stands top left, the empty cell under it")
        check(CLOCK.fullmatch(tree[18]["name"]) is not None, f"the clock label reads {tree[18]['name']!r}")
        check(shown(probe.ask("focus")) == "focus 4", "the clicked tile holds the focus")

        # A tile off the empty cell's row and column stays.
        one = by_name(tree)["1"]
        xdotool("mousemove", str(one["x"] + 5), str(one["y"] + 5), "click", "1")
        said = live(probe.settle())
        check(said == ["Не двигается"], f"a refused click is announced once: {said}")
        where = lambda t: {i: (o["x"], o["y"]) for i, o in t.items() if 1 <= i <= 17}
        check(where(probe.tree()) == where(tree), "nothing moved")

        # Tab and Shift+Tab follow the form's tab order, and come back.
        xdotool("key", "Tab")
        after_tab = shown(probe.ask("focus"))
        xdotool("key", "shift+Tab")
        back = shown(probe.ask("focus"))
        events = probe.settle(0.3)
        # B3 comes after B1 in the form's tab order.
        check(after_tab == "focus 3" and back == "focus 1",
              f"Tab moves the focus from 1 to 3 ({after_tab}), Shift+Tab back ({back})")
        check(any(e.startswith("focus ") for e in events), "the focus moves are told as focus events")

        # The arrows walk the grid; at its edge the focus stays, and says so.
        steps = []
        for key in ("Right", "Left", "Down", "Up", "Up"):
            xdotool("key", key)
            steps.append(shown(probe.ask("focus"))[6:])
        said = live(probe.settle())
        check(steps == ["2", "1", "5", "1", "1"], f"arrows from 1: Right, Left, Down, Up, Up give {steps}")
        check(said == ["Край доски"], f"the edge is announced once: {said}")

        # Space on 5 slides it left, Enter on it slides it back.
        xdotool("key", "Down")
        probe.settle(0.2)
        xdotool("key", "space")
        said = live(probe.settle())
        check(len(said) == 1 and said[0].endswith(". 5: ряд 2, столбец 1."), f"Space moves 5 left: {said}")
        xdotool("key", "Return")
        said = live(probe.settle())
        check(len(said) == 1 and said[0].endswith(". 5: ряд 2, столбец 2."), f"Enter moves it back: {said}")

        # The default action, as a screen reader gives it: 4 back down wins.
        check(probe.ask("do " + by_name(probe.tree())["4"]["name"]) == "done", "4's default action is done")
        said = live(probe.settle())
        check(len(said) == 1 and said[0].endswith(". Собрано!"), f"the win is announced once: {said}")

        # Смешать deals anew and empties the clock label.
        shuffle = by_name(probe.tree())["Смешать"]
        xdotool("mousemove", str(shuffle["x"] + shuffle["w"] // 2), str(shuffle["y"] + shuffle["h"] // 2),
                "click", "1")
        said = live(probe.settle())
        check(len(said) == 1 and said[0].startswith("Новая игра. ряд 1:"), f"a deal is announced once: {said}")
        tree = probe.tree()
        check(tree[18]["name"] == "", "the deal empties the clock label")
        cells = sorted(cell_of(tree, str(n), scale) for n in range(1, 16))
        check(len(set(cells)) == 15 and all(1 <= r <= 4 and 1 <= c <= 4 for r, c in cells),
              "after the deal the 15 tiles stand on 15 different cells")

        # Closed by its window's Alt+F4, the game ends with status 0.
        xdotool("key", "alt+F4")
        try:
            status = game.wait(timeout=15)
        except subprocess.TimeoutExpired:
            status = None
        check(status == 0, f"closed by Alt+F4, it exits with status 0 ({status})")
    finally:
        probe.close()
        if game.poll() is None:
            game.kill()


def failure(args, env, xdotool):
    """A failure (injected: the first write of a Left fails) is shown in a
    message box over the window, which takes no input meanwhile; once the box
    is closed, play goes on."""
    game, probe = start_game(args, env, args.failing_game)
    try:
        scale = 96 / 72
        one = by_name(whole_tree(probe))["1"]
        xdotool("mousemove", str(one["x"] + one["w"] // 2), str(one["y"] + one["h"] // 2), "click", "1")
        time.sleep(1)
        box = probe.ask("box").split("|")
        check(len(box) == 3 and box[0].startswith("box Пятнашки") and "injected failure" in box[1] and
              box[2] == "disabled", f"the failure is shown in a message box over the disabled window: {box}")
        xdotool("key", "Return")
        time.sleep(0.5)
        check(probe.ask("box") == "box none|enabled", "Enter closes the box, and the window takes input again")
        probe.settle(0.2)
        xdotool("mousemove", str(one["x"] + one["w"] // 2), str(one["y"] + one["h"] // 2), "click", "1")
        said = live(probe.settle())
        tree = probe.tree()
        check(cell_of(tree, "1", scale) == (1, 1) and len(said) == 1 and said[0].endswith(". 1: ряд 1, столбец 1."),
              f"play goes on: the next click moves 1 ({said})")
    finally:
        probe.close()
        game.kill()
        game.wait()


def at_scales(args, env):
    """At 125, 150 and 200 %: sizes from the points at the system's DPI."""
    def reg(dpi):
        # The system's DPI, as winecfg sets it; wine reads it as it starts.
        subprocess.run([args.wine, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                        "REG_DWORD", "/d", str(dpi), "/f"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        subprocess.run([args.wineserver, "-k"], env=env, stderr=subprocess.DEVNULL)
        subprocess.run([args.wineserver, "-w"], env=env, stderr=subprocess.DEVNULL)

    try:
        for dpi in (120, 144, 192):
            reg(dpi)
            game, probe = start_game(args, env)
            try:
                tree = whole_tree(probe)
                o = by_name(tree)["1"]
                cell = round(CELL_POINTS * dpi / 72)
                check((o["w"], o["h"]) == (cell, cell) and (tree[1]["w"], tree[1]["h"]) == (4 * cell, 4 * cell),
                      f"at {dpi} DPI a tile is {cell} pixels and the grid {4 * cell}: {o['w']} × {o['h']}")
            finally:
                probe.close()
                game.kill()
                game.wait()
    finally:
        reg(96)


def no_display(args, env):
    env = {k: v for k, v in env.items() if k != "DISPLAY"}
    run = subprocess.run([args.wine, args.game], env=env, capture_output=True, text=True, timeout=60)
    lines = [line for line in run.stderr.splitlines() if line.strip()]
    # Wine's own drivers may say why they could not start before (wine 10's
    # Wayland driver does): the game's is one line, the last.
    ours = [line for line in lines if line.startswith("brikato:")]
    check(run.returncode == 1 and len(ours) == 1 and lines[-1] == ours[0] and
          ours[0].startswith("brikato: cannot open the window"),
          f"without a display: status {run.returncode}, one line of the game's last: {lines}")


if __name__ == "__main__":
    sys.exit(main())
