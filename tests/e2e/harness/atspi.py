"""The game as a screen reader finds it on the accessibility bus: its
controls, their names, places, states and actions, and the events it sends."""

import re
import warnings

from .waits import Failure, wait_for

# Noise from the introspection bindings, not from the game.
warnings.filterwarnings("ignore", category=ImportWarning)
warnings.filterwarnings("ignore", message=r"Atspi\..* is deprecated")

SHUFFLE = "Смешать"
EMPTY = "пустая клетка"  # what the empty cell's accessible name begins with
# A grid control's name tells its place after what it shows: "3, ряд 1, столбец 4".
NAMED_PLACE = re.compile(r"^(.*), ряд (\d), столбец (\d)$")


def shown(name):
    """What a control shows (the empty cell: EMPTY), from its accessible name."""
    m = NAMED_PLACE.match(name)
    return m.group(1) if m else name


def named_place(name):
    """The (row, column) a grid control's name tells, from 0; None if none."""
    m = NAMED_PLACE.match(name)
    return m and (int(m.group(2)) - 1, int(m.group(3)) - 1)
BUTTONS = 18  # the fifteen tiles, the empty cell, the backdrop and the shuffle button


def extents(acc):
    from gi.repository import Atspi

    r = acc.get_extents(Atspi.CoordType.SCREEN)
    return (r.x, r.y, r.width, r.height)


def states(acc):
    s = acc.get_state_set()
    return {t.value_nick for t in s.get_states()}


def actions(acc):
    from gi.repository import Atspi

    return [Atspi.Action.get_action_name(acc, i) for i in range(Atspi.Action.get_n_actions(acc))]


def press(acc):
    """Presses a button through its accessible action, as a screen reader does."""
    from gi.repository import Atspi

    names = actions(acc)
    for i, name in enumerate(names):
        if name.lower() in ("press", "click"):
            Atspi.Action.do_action(acc, i)
            return
    raise Failure("%r has no press action, only %s" % (acc.get_name(), names))


class GameTree:
    """What a running game (self.proc, self._alive()) shows on the
    accessibility bus; self.app is its application object, found by
    _wait_for_tree()."""

    extents = staticmethod(extents)
    states = staticmethod(states)
    actions = staticmethod(actions)
    press = staticmethod(press)

    def _wait_for_tree(self):
        self.app = wait_for("the game on the accessibility bus", self._find_app, timeout=30)
        wait_for("the game's buttons on the accessibility bus", lambda: len(self._all_buttons()) == BUTTONS)

    def _find_app(self):
        from gi.repository import Atspi

        self._alive()
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == self.proc.pid and app.get_child_count() > 0:
                app.set_cache_mask(Atspi.Cache.NONE)  # every question goes to the game
                return app
        return None

    def accessibles(self):
        """Every accessible object in the game, depth first."""
        self._alive()
        found = []

        def walk(acc):
            for i in range(acc.get_child_count()):
                child = acc.get_child_at_index(i)
                if child is not None:
                    found.append(child)
                    walk(child)

        walk(self.app)
        return found

    def _all_buttons(self):
        from gi.repository import Atspi

        return [a for a in self.accessibles() if a.get_role() == Atspi.Role.PUSH_BUTTON]

    def buttons(self):
        """The named push buttons by what they show (the empty cell under
        EMPTY), and the unnamed ones (the backdrop) under ''."""
        named, unnamed = {}, []
        for acc in self._all_buttons():
            name = shown(acc.get_name())
            if not name:
                unnamed.append(acc)
            elif name in named:
                raise Failure("two push buttons named %r" % name)
            else:
                named[name] = acc
        named[""] = sorted(unnamed, key=lambda a: -extents(a)[2])
        return named

    def label(self):
        from gi.repository import Atspi

        labels = [a for a in self.accessibles() if a.get_role() == Atspi.Role.LABEL]
        if len(labels) != 1:
            raise Failure("expected one label, found %d" % len(labels))
        return labels[0]

    def label_text(self):
        return self.label().get_name()

    def clock(self):
        """The seconds the label shows, 'Сек.: N', or None if it shows something else."""
        found = re.fullmatch(r"Сек\.: (\d+)", self.label_text())
        return int(found.group(1)) if found else None

    def focused(self):
        """What the objects in the FOCUSED state show."""
        from gi.repository import Atspi

        return [shown(a.get_name()) for a in self.accessibles() if a.get_state_set().contains(Atspi.StateType.FOCUSED)]

    def board(self):
        """The board as the accessibility tree tells it: rows of tile names by
        their positions, '' for the empty cell, '?' for a cell nothing covers
        and 'a|b' for one that two cover (as it may while a move is read)."""
        buttons = self.buttons()
        (backdrop,) = buttons.pop("")
        buttons.pop(SHUFFLE)
        buttons[""] = buttons.pop(EMPTY)
        gx, gy, gw, gh = extents(backdrop)
        grid = [["?"] * 4 for _ in range(4)]
        for name, acc in buttons.items():
            x, y, w, h = extents(acc)
            col, row = int((x + w / 2 - gx) * 4 // gw), int((y + h / 2 - gy) * 4 // gh)
            if not (0 <= col < 4 and 0 <= row < 4):
                raise Failure("%r at %s is off the grid %s" % (name, (x, y, w, h), (gx, gy, gw, gh)))
            grid[row][col] = name if grid[row][col] == "?" else grid[row][col] + "|" + name
        return tuple(map(tuple, grid))


class Events:
    """AT-SPI events as a screen reader gets them, e.g.
    Events('object:property-change:accessible-name'), each seen as
    (type, the source's role name, the source's name); an announcement with
    its text, and a changed name or description with its new text as the
    event carries it (None where it carries none): what a screen reader
    has of it without asking."""

    def __init__(self, *kinds):
        from gi.repository import Atspi

        self.seen = []
        self.kinds = kinds
        self.listener = Atspi.EventListener.new(lambda e: self.seen.append((e.type, e.source.get_role_name(), self._text(e))))
        for kind in kinds:
            self.listener.register(kind)

    @staticmethod
    def _text(event):
        if event.type == "object:announcement" or event.type.startswith(
                ("object:property-change:accessible-description", "object:property-change:accessible-name")):
            return event.any_data if isinstance(event.any_data, str) else None
        return event.source.get_name()

    def wait(self, what, match, timeout=20.0):
        from gi.repository import GLib

        def probe():
            while GLib.MainContext.default().iteration(False):
                pass
            return [e for e in self.seen if match(*e)]

        return wait_for(what, probe, timeout)

    def close(self):
        for kind in self.kinds:
            self.listener.deregister(kind)
