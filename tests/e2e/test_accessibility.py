"""The game as a screen reader finds it on the accessibility bus: what each
control is called and where it stands, what can take the focus, the clock
label's text following the game, with the events that announce it, and the
places the tiles tell and the notifications of moves and new games."""

import unittest

import harness
from harness import EMPTY, LABEL_RECT, OPENING, SHUFFLE, SHUFFLE_RECT, TITLE, cell_rect, wait_for

desktop = None


def setUpModule():
    global desktop
    desktop = harness.open_desktop()


class Accessibility(harness.GameTest):
    def test_every_control_is_named_and_stands_where_its_points_say(self):
        game = self.game
        self.assertIn(TITLE, [game.app.get_child_at_index(i).get_name() for i in range(game.app.get_child_count())])
        buttons = game.buttons()
        (backdrop,) = buttons.pop("")
        empty = buttons.pop(EMPTY)
        self.assertEqual(sorted(buttons), sorted([str(n) for n in range(1, 16)] + [SHUFFLE]))

        wx, wy, _, _ = game.geometry()

        def on_screen(rect):
            left, top, right, bottom = game.rect_px(rect)
            return (wx + left, wy + top, right - left, bottom - top)

        expected = {name: on_screen(cell_rect(col, row))
                    for row, names in enumerate(OPENING) for col, name in enumerate(names) if name}
        expected[SHUFFLE] = on_screen(SHUFFLE_RECT)
        for name, acc in buttons.items():
            with self.subTest(button=name):
                self.assertEqual(game.extents(acc), expected[name])
                self.assertIn("Press", game.actions(acc))
                self.assertLessEqual({"enabled", "sensitive", "focusable", "showing"}, game.states(acc))
        self.assertEqual(game.extents(backdrop), on_screen((72, 42, 96, 96)))
        self.assertEqual(game.extents(empty), on_screen(cell_rect(0, 0)))
        label = game.label()
        self.assertEqual(game.extents(label), on_screen(LABEL_RECT))

        # The backdrop and the empty cell are pictures, not controls: nothing
        # can press them and they can never hold the focus; nor can the label.
        for name, acc in (("backdrop", backdrop), ("empty cell", empty)):
            with self.subTest(name):
                self.assertEqual(game.actions(acc), [])
                self.assertFalse({"enabled", "sensitive", "focusable", "focused"} & game.states(acc), game.states(acc))
        self.assertFalse({"focusable", "focused"} & game.states(label), game.states(label))

    def test_buttons_pressed_through_their_action_play_and_the_label_announces_the_clock(self):
        game = self.game
        self.assertEqual(game.label_text(), "")
        events = harness.Events("object:property-change:accessible-name")
        self.addCleanup(events.close)
        buttons = game.buttons()

        game.press(buttons["1"])
        wait_for("1 to slide into the empty cell", lambda: game.board()[0][:2] == ("1", ""))
        said = events.wait("the label announcing the clock", lambda kind, role, name: role == "label")
        self.assertIn(said[-1][2], (game.label_text(), None), "a new name carried is the label's")
        self.assertIsNotNone(game.clock(), "the label reads %r" % game.label_text())

        mark = len(events.seen)
        game.press(buttons[SHUFFLE])
        events.wait("the label announcing it is empty",
                    lambda kind, role, name: role == "label" and len(events.seen) > mark and name in ("", None))
        self.assertEqual(game.label_text(), "")

        # Off the board, a tile's action does nothing: here one out of line.
        board = game.board()
        row, col = next((r, c) for r in range(4) for c in range(4) if board[r][c] == "")
        out_of_line = board[(row + 1) % 4][(col + 1) % 4]
        game.press(game.buttons()[out_of_line])
        self.assertEqual(harness.settle(game.board), board)
        self.assertEqual(game.label_text(), "")

    def test_the_window_is_a_frame_tiles_are_named_with_their_places_and_moves_and_new_games_are_announced(self):
        from gi.repository import Atspi

        game = self.game
        windows = [game.app.get_child_at_index(i) for i in range(game.app.get_child_count())]
        self.assertIn((Atspi.Role.FRAME, TITLE), [(w.get_role(), w.get_name()) for w in windows])

        def places_told():
            board, buttons = harness.settle(game.board), game.buttons()
            for row, names in enumerate(board):
                for col, name in enumerate(names):
                    with self.subTest(tile=name or EMPTY):
                        acc = buttons[name or EMPTY]
                        self.assertEqual(acc.get_name(), "%s, ряд %d, столбец %d" % (name or EMPTY, row + 1, col + 1))
                        self.assertEqual(acc.get_description(), "")

        places_told()
        # An announcement: Qt's own event, or a notification appearing.
        announced = lambda kind, role, text: (kind == "object:announcement" or role == "notification") and text
        events = harness.Events("object:state-changed:showing", "object:announcement",
                                "object:property-change:accessible-name")
        self.addCleanup(events.close)
        game.press(game.buttons()["1"])
        said = events.wait("the clock announced", announced)
        # The pressed tile (which takes the focus) is renamed with its new
        # place first; where the change carries the new name, for a screen
        # reader to speak by itself, the clock follows alone, as the label
        # shows it; else the clock and the place.
        place = "1, ряд 1, столбец 1"
        renamed = [i for i, (kind, role, text) in enumerate(events.seen)
                   if kind.endswith("accessible-name") and role.endswith("button")]
        clock = next(i for i, e in enumerate(events.seen) if announced(*e))
        self.assertTrue(renamed and renamed[0] < clock, events.seen)
        if any(events.seen[i][2] == place for i in renamed):
            self.assertEqual(said[-1][2], "%s." % game.label_text())
        else:
            self.assertEqual(said[-1][2], "%s. 1: ряд 1, столбец 1." % game.label_text())
        places_told()

        game.press(game.buttons()[SHUFFLE])
        said = events.wait("a new game announced",
                           lambda kind, role, text: announced(kind, role, text) and text.startswith("Новая игра"))
        board = harness.settle(game.board)
        self.assertEqual(said[-1][2], "Новая игра. " + "; ".join(
            "ряд %d: %s" % (r + 1, ", ".join(name or "пусто" for name in row)) for r, row in enumerate(board)) + ".")
        self.assertEqual(game.label_text(), "")
        places_told()


class Extents(unittest.TestCase):
    """Every control's extents, on the screen and in its window, are where it
    is drawn, within 2 pixels, whatever Qt's scale: the screen's Xft.dpi or
    QT_SCALE_FACTOR. A magnifier following the focus, a screen reader's
    mouse review and anything that clicks by extents find the control where
    the eye does."""

    CASES = (("96 dpi", "96", None), ("144 dpi", "144", None), ("192 dpi", "192", None),
             ("QT_SCALE_FACTOR=1.5", "96", "1.5"), ("QT_SCALE_FACTOR=2", "96", "2"))

    def test_extents_are_where_each_control_is_drawn(self):
        self.addCleanup(desktop.merge_resource, "Xft.dpi: 96")
        for what, dpi, factor in self.CASES:
            with self.subTest(what):
                desktop.merge_resource("Xft.dpi: " + dpi)
                game = desktop.launch(harness.program(), **({"QT_SCALE_FACTOR": factor} if factor else {}))
                try:
                    self.check(game)
                finally:
                    game.close()

    def check(self, game):
        from gi.repository import Atspi

        wx, wy, _, _ = game.geometry()
        drawn = {name: game.rect_px(cell_rect(col, row))
                 for row, names in enumerate(OPENING) for col, name in enumerate(names) if name}
        drawn[SHUFFLE] = game.rect_px(SHUFFLE_RECT)
        drawn[EMPTY] = game.rect_px(cell_rect(0, 0))
        buttons = game.buttons()
        (backdrop,) = buttons.pop("")
        objects = dict(buttons, backdrop=backdrop, label=game.label())
        drawn["backdrop"] = game.rect_px((72, 42, 96, 96))
        drawn["label"] = game.rect_px(LABEL_RECT)
        for name, acc in objects.items():
            left, top, right, bottom = drawn[name]
            for coords, (ox, oy) in ((Atspi.CoordType.SCREEN, (wx, wy)), (Atspi.CoordType.WINDOW, (0, 0))):
                r = acc.get_extents(coords)
                got, want = (r.x, r.y, r.width, r.height), (ox + left, oy + top, right - left, bottom - top)
                self.assertLessEqual(max(abs(g - w) for g, w in zip(got, want)), 2,
                                     "%s in %s coordinates: %s, drawn at %s" % (name, coords.value_nick, got, want))


if __name__ == "__main__":
    unittest.main()
