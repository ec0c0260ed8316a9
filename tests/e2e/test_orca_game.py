"""A whole game played by ear: a shuffled deal solved with the keyboard
alone, every decision taken from what Orca says (read from its debug log, as
the other screen-reader test does) and nothing else. The player keeps the
board in its head as it hears it: the deal, then each tile's new place after
its move, said once, in the announcement or by Orca itself as the tile's
name changes, and nothing of it cut short. Where the speech leaves the deal
or the win unsaid, it asks as a blind player would (a Tab round over the
tiles), and every such key counts against it. Every place Orca says is where
the tile stands, at once: as a tile takes the focus (by Tab or an arrow,
straight after a move or a shuffle), and on Where Am I, which the test
presses after every move as well (not counted).

The bars: keys a move by ear at most 1.05 times what a sighted keyboard
player needs for the same presses (the shortest walk of the focus on the
board as the accessibility tree shows the deal, and Space); the deal known
with no key after "Смешать"; the win known with no key after the last move;
a press that moves nothing, and an arrow at the board's edge, told by a word
rather than left to silence. How long each word takes after its key, by
Orca's own clock, is printed with the rest, not held to a bar: a timed test
is flaky on a shared machine."""

import collections
import heapq
import re
import statistics
import unittest

import harness
from harness import SHUFFLE
from harness.screen_reader import ANNOUNCED, FOCUSED, seconds

desktop = None

# The focus order of Tab, fixed whatever the board: the window's own, not the board's.
TAB_ORDER = ("1", "3", "2", "5", "8", "9", "11", "10", "4", "7", "6", "12", "13", "15", "14", SHUFFLE)
ARROWS = {"Left": (0, -1), "Right": (0, 1), "Up": (-1, 0), "Down": (1, 0)}
WHERE_AM_I = "KP_Enter"  # Orca's desktop layout
PLACE = r"ряд (\d), столбец (\d)"


def setUpModule():
    global desktop
    desktop = harness.open_desktop(harness.ORCA_TOOLS)


# -- the rules, as a player knows them ------------------------------------------

def cells_of(rows):
    """Rows of names ('' the empty cell) to a tuple of 16 numbers, 0 the empty cell."""
    return tuple(int(name) if name else 0 for row in rows for name in row)


def slide(cells, tile):
    """The board after a press on `tile`, or None if it is out of line."""
    e, t = cells.index(0), cells.index(tile)
    if e // 4 == t // 4:
        step = 1 if t > e else -1
    elif e % 4 == t % 4:
        step = 4 if t > e else -4
    else:
        return None
    board = list(cells)
    while e != t:
        board[e], board[e + step] = board[e + step], 0
        e += step
    return tuple(board)


def after_focus_key(cells, focus, key):
    """Where the focus goes from `focus` (a tile's number as text, or SHUFFLE)."""
    if key in ("Tab", "shift+Tab"):
        i = TAB_ORDER.index(focus)
        return TAB_ORDER[(i + (1 if key == "Tab" else -1)) % len(TAB_ORDER)]
    if focus == SHUFFLE:
        return focus  # not on the grid: the arrows go nowhere
    dr, dc = ARROWS[key]
    r, c = divmod(cells.index(int(focus)), 4)
    r, c = r + dr, c + dc
    while 0 <= r < 4 and 0 <= c < 4:
        if cells[r * 4 + c]:
            return str(cells[r * 4 + c])
        r, c = r + dr, c + dc  # over the empty cell
    return focus


def steps_to(came, at):
    """The steps a search took to `at`, first to last: `came` maps each place
    reached to the place and step it was reached from (None at the start)."""
    steps = []
    while came[at]:
        at, step = came[at]
        steps.append(step)
    return steps[::-1]


def walk(cells, start, goal):
    """The fewest focus keys from `start` to `goal` on this board."""
    came = {start: None}
    queue = collections.deque([start])
    while queue:
        at = queue.popleft()
        if at == goal:
            return steps_to(came, at)
        for key in ("Left", "Right", "Up", "Down", "Tab", "shift+Tab"):
            to = after_focus_key(cells, at, key)
            if to not in came:
                came[to] = (at, key)
                queue.append(to)
    raise AssertionError("no way from %s to %s" % (start, goal))


SOLVED = tuple(range(16))


def distance(cells):
    """Single-tile steps still to go, at least: the Manhattan distance with linear conflicts."""
    h = 0
    for i, t in enumerate(cells):
        if t:
            h += abs(i // 4 - t // 4) + abs(i % 4 - t % 4)
    for line in range(4):
        row = [t for t in cells[line * 4:line * 4 + 4] if t and t // 4 == line]
        col = [t for t in cells[line::4] if t and t % 4 == line]
        h += 2 * sum(1 for seq in (row, col) for a in range(len(seq)) for b in range(a + 1, len(seq))
                     if seq[a] > seq[b])
    return h


def in_line(cells):
    """The tiles that share a row or a column with the empty cell."""
    e = cells.index(0)
    return [t for i, t in enumerate(cells) if t and (i // 4 == e // 4 or i % 4 == e % 4)]


def solution(cells):
    """A short list of tiles to press: a best-first search over presses (one
    to three tiles each), guided by the distance in single-tile steps, which
    may count a press up to three times over. Rarely the shortest, but 25 to
    50 presses for a random deal, mostly in a fraction of a second; should a
    deal take long, a greedier weighting of the distance finishes it."""
    for weight in (1, 2, 4):
        frontier, came, cost = [(0, 0, cells)], {cells: None}, {cells: 0}
        while frontier and len(cost) < 150000:
            _, g, at = heapq.heappop(frontier)
            if at == SOLVED:
                return steps_to(came, at)
            if g > cost[at]:
                continue
            for tile in in_line(at):
                to = slide(at, tile)
                if g + 1 < cost.get(to, 1 << 30):
                    cost[to], came[to] = g + 1, (at, tile)
                    heapq.heappush(frontier, (g + 1 + weight * distance(to), g + 1, to))
    raise AssertionError("no solution found for %s" % (cells,))


# -- what Orca says --------------------------------------------------------------

class Ear:
    """The player's ear on Orca's log: one key at a time, and what Orca said
    after it, in answers (harness.screen_reader: what Orca was about, and
    what it said then), with the moments that Orca took the key and spoke."""

    def __init__(self, game, orca):
        self.game, self.orca = game, orca
        self.keys = 0
        self.heard = []  # (key, what Orca said after it), in order
        # (what, seconds from the key's press, from its release) to the announcement that answers it
        self.delays = []

    def press(self, key, what, match, answered=False, silence=None, count=True):
        """Presses `key` and waits for answers that satisfy match(answers);
        returns them. With `silence`, gives up after that many seconds and
        returns None. A key not counted is the test's, not the player's."""
        self.mark = mark = self.orca.mark()
        self.game.key(key)
        self.keys += count
        try:
            said = self.orca.wait_to_hear(what, mark, match, timeout=silence or 20)
        except harness.Failure:
            if silence is None:
                raise
            said = None
        self.heard.append((key, " | ".join(a.text for a in said) if said is not None else
                           "(nothing within %g s)" % silence))
        if answered and said is not None:
            self.delays.append((what, *self._delay(mark)))
        return said

    def _delay(self, mark):
        """Seconds from Orca taking the key (its press, and its release, when a
        button clicks) to its speaking the announcement, by Orca's own clock."""
        with self.orca.lock:
            lines = self.orca.lines[mark:]
        taken, kind = {}, None
        for line in lines:
            if line.startswith("vvvvv PROCESS ATSPI_KEY_"):
                kind = "press" if "KEY_PRESSED" in line else "release"
            elif kind and seconds(line) is not None:
                taken.setdefault(kind, seconds(line))
                kind = None
        announced = next((a for a in self.orca.heard(mark) if a.cause in ANNOUNCED), None)
        if announced is None:
            raise AssertionError("no announcement in: %s" % lines)
        spoken = seconds(announced.line)

        def since(taken_at):
            # Across midnight the clock starts again; a little below zero
            # stays so: Orca spoke before it took the key's release.
            late = spoken - taken_at
            return late + 86400 if late < -43200 else late

        return tuple(since(taken.get(k, taken["press"])) for k in ("press", "release"))


class Player:
    """Plays from speech alone. `cells` is the board as heard, `focus` the
    control Orca last said holds the focus."""

    def __init__(self, test, ear):
        self.test, self.ear, self.orca = test, ear, ear.orca
        self.cells, self.focus = None, None
        self.asked = 0  # keys spent asking about the board

    def focus_heard(self, answers):
        """The control Orca said took the focus, and the place it said, if any."""
        names = [name for a in answers if a.cause in FOCUSED or a.cause.startswith("key ")
                 for name in TAB_ORDER if self.orca.button(name).search(a.text)]
        place = re.search(PLACE, " ".join(a.text for a in answers))
        return (names[-1] if names else None), (place and (int(place.group(1)) - 1, int(place.group(2)) - 1))

    def names_said(self, answers):
        return {name for a in answers for name in TAB_ORDER if self.orca.button(name).search(a.text)}

    def focus_key(self, key):
        expect = after_focus_key(self.cells, self.focus, key)
        button = self.orca.button(expect)
        said = self.ear.press(key, "%s to take the focus" % expect, lambda answers: any(
            a.cause in FOCUSED and button.search(a.text) and (expect == SHUFFLE or re.search(PLACE, a.text))
            for a in answers))
        name, place = self.focus_heard(said)
        self.test.assertEqual(self.names_said(said), {expect}, said)
        if expect != SHUFFLE:
            self.test.assertEqual(place, divmod(self.cells.index(int(expect)), 4), said)
        self.test.assertEqual(self.orca.notifications(said), [], said)
        self.focus = expect

    def go_to(self, target):
        for key in walk(self.cells, self.focus, target):
            self.focus_key(key)

    def tab_round(self):
        """Tabs once round every control, hearing where each tile stands."""
        cells = [0] * 16
        for _ in TAB_ORDER:
            expect = TAB_ORDER[(TAB_ORDER.index(self.focus) + 1) % len(TAB_ORDER)]
            button = self.orca.button(expect)
            said = self.ear.press("Tab", expect, lambda answers: any(
                a.cause in FOCUSED and button.search(a.text) and (expect == SHUFFLE or re.search(PLACE, a.text))
                for a in answers))
            self.asked += 1
            name, place = self.focus_heard(said)
            self.test.assertEqual(name, expect, said)
            if name != SHUFFLE:
                cells[place[0] * 4 + place[1]] = int(name)
            self.focus = name
        return tuple(cells)

    def shuffle(self):
        """Presses the focused "Смешать" and learns the deal."""
        said = self.ear.press("space", "the deal", lambda a: any("Новая игра" in t for t in self.orca.notifications(a)),
                              answered=True)
        (text,) = self.orca.notifications(said)
        self.unbroken(self.ear.mark)
        rows = re.findall(r"ряд (\d): (\S+), (\S+), (\S+), ([^;.\s]+)", text)
        if len(rows) == 4:
            self.cells = tuple(0 if n == "пусто" else int(n) for row in rows for n in row[1:])
        else:
            self.cells = self.tab_round()

    def where_am_i(self, tile, what):
        said = self.ear.press(WHERE_AM_I, what, lambda answers: any(
            a.cause.startswith("key ") and self.orca.button(str(tile)).search(a.text) and re.search(PLACE, a.text)
            for a in answers), count=False)
        return self.focus_heard([a for a in said if a.cause.startswith("key ")])[1]

    def unbroken(self, mark, until=None):
        """Nothing Orca said unasked after the key at `mark` (up to the next
        key, at `until`) is cut short, but the key's own echo: what came later
        waited its turn."""
        if until is None:
            harness.settle(lambda: len(self.orca.heard(mark)), quiet=0.2)
        echoes = {a.text.strip() for a in self.orca.heard(mark) if a.cause.startswith("key ")}
        self.test.assertEqual([t for t in self.orca.cut_short(mark, until) if t.strip() not in echoes], [],
                              self.orca.heard(mark))

    def move(self, tile):
        """Presses the focused `tile`; returns what the announcement said.
        The tile's new place is heard once: in the announcement, or from the
        screen reader itself as the tile's name changes, before the clock and
        nothing of either cut short; and Where Am I then tells it too."""
        expect = slide(self.cells, tile)
        place_at = divmod(expect.index(tile), 4)

        def places(answers):
            """The places said unasked after the key, as (row, column)."""
            return [(int(r) - 1, int(c) - 1) for a in answers if not a.cause.startswith("key ")
                    for r, c in re.findall(PLACE, a.text)]

        said = self.ear.press("space", "the move of %d" % tile,
                              lambda a: self.orca.notifications(a) and (places(a) or self.solved(a)), answered=True)
        mark = self.ear.mark
        (text,) = self.orca.notifications(said)
        self.test.assertRegex(text, r"^Сек\.: \d+\.")
        self.test.assertFalse([a for a in said if a.cause in FOCUSED], "the focus is not spoken again")
        place = re.search(r"(\d+): " + PLACE, text)
        if place:
            self.test.assertEqual(int(place.group(1)), tile, text)
        heard = places(said)
        if heard:
            self.test.assertEqual(heard[0], place_at, said)
        # Where Am I at once: the tile's new place.
        self.test.assertEqual(self.where_am_i(tile, "where %d stands" % tile), place_at)
        # Nothing of the move's words was cut short before that key; and,
        # whatever came late, the place is said once in all.
        self.unbroken(mark, self.ear.mark)
        harness.settle(lambda: len(self.orca.heard(mark)), quiet=0.2)
        unasked = places(self.orca.heard(mark))
        self.test.assertEqual(unasked, [] if self.solved(said) and not unasked else [place_at],
                              self.orca.heard(mark))
        self.cells = expect
        return text

    def solved(self, answers):
        return any(t.endswith("Собрано!") for t in self.orca.notifications(answers))

    def told(self, key, what):
        """Presses a key that is not to change the board or the focus: a
        word of it ends the wait, else the player waits a second of silence
        to be fairly sure the key was not lost. Returns the word or None."""
        said = self.ear.press(key, what, lambda a: self.orca.notifications(a), answered=True, silence=1)
        if said is None:
            return None
        self.test.assertFalse([a for a in said if a.cause in FOCUSED], "the focus is not spoken again")
        (text,) = self.orca.notifications(said)
        return text


class GameByEar(harness.ScreenReaderTest):
    def test_a_shuffled_deal_is_played_and_won_by_ear_as_fast_as_by_sight(self):
        game, orca = self.game, self.orca
        ear = Ear(game, orca)
        player = Player(self, ear)

        mark = orca.mark()
        game.focus()
        said = orca.wait_to_hear("the focused tile", mark, lambda answers: any(
            a.cause in FOCUSED and orca.button("1").search(a.text) and re.search(PLACE, a.text) for a in answers))
        player.focus = player.focus_heard(said)[0]
        player.cells = SOLVED  # the window opens on the opening order
        player.go_to(SHUFFLE)

        keys = ear.keys
        player.shuffle()
        deal = cells_of(harness.settle(game.board))
        self.assertEqual(player.cells, deal, "the deal as heard is the deal on the board")
        keys_for_deal = ear.keys - keys - 1

        # A press out of line, then an arrow at the edge, from a tile that
        # stands on the edge out of the empty cell's row and column.
        e = deal.index(0)
        tile = next(t for i, t in enumerate(deal) if i // 4 != e // 4 and i % 4 != e % 4 and
                    (i // 4 in (0, 3) or i % 4 in (0, 3)))
        player.go_to(str(tile))
        refused = player.told("space", "the refused press")
        i = deal.index(tile)
        edge = player.told("Up" if i // 4 == 0 else "Down" if i // 4 == 3 else "Left" if i % 4 == 0 else "Right",
                           "the edge of the board")

        # The game, decided from the deal as heard; the sighted player's keys
        # for the same presses, from the board on screen.
        tiles = solution(player.cells)
        sighted, seen, focus = 0, deal, player.focus
        keys = ear.keys
        asked = player.asked
        for tile in tiles:
            sighted += len(walk(seen, focus, str(tile))) + 1
            seen, focus = slide(seen, tile), str(tile)
            player.go_to(str(tile))
            last = player.move(tile)
        by_ear = ear.keys - keys
        self.assertEqual(seen, SOLVED)
        asked_for_win = 0
        if not last.endswith("Собрано!"):
            before = player.asked
            self.assertEqual(player.tab_round(), SOLVED)
            asked_for_win = player.asked - before
        self.assertEqual(harness.settle(game.board), harness.OPENING)
        # Nothing more comes after the last word: no repeat, no focus speech.
        mark = orca.mark()
        harness.settle(lambda: orca.said(mark), quiet=0.5)
        self.assertEqual(orca.said(mark), [])

        # What was heard, key by key, after the deal.
        for key, said in ear.heard:
            print("%-10s %s" % (key, said))
        print("presses %d; keys by ear %d (%.2f a move), by sight %d (%.2f a move): %.3f x; keys asked in play %d" % (
            len(tiles), by_ear, by_ear / len(tiles), sighted, sighted / len(tiles), by_ear / sighted,
            player.asked - asked - asked_for_win))
        print("keys to know the deal %d, to know the win %d" % (keys_for_deal, asked_for_win))
        print("a press out of line: %r; an arrow at the edge: %r" % (refused, edge))
        for i, since in ((1, "press"), (2, "release")):
            delays = [1000 * d[i] for d in ear.delays]
            print("from the key's %s to its notification, in ms: median %.0f, slowest %.0f, over %d; %s" % (
                since, statistics.median(delays), max(delays), len(delays),
                ", ".join("%s %.0f" % (d[0], 1000 * d[i]) for d in ear.delays
                          if d[0] in ("the deal", "the refused press", "the edge of the board"))))

        self.assertLessEqual(by_ear, 1.05 * sighted)
        self.assertEqual(keys_for_deal, 0)
        self.assertEqual(asked_for_win, 0)
        # The words as the game says them; Orca may end them with a full stop.
        self.assertEqual(refused.removesuffix("."), "Не двигается")
        self.assertEqual(edge.removesuffix("."), "Край доски")


if __name__ == "__main__":
    unittest.main()
