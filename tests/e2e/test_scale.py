"""The window's layout on screen at Qt scale factors 1, 1.5 and 2 and on a
144-DPI screen: each control's edges in pixels are its points times the
pixels per point, each edge rounded, and the shuffle button's caption and
the clock's text fit inside their controls. Read from the pixels: once Qt
scales, the accessibility bus gives its device-independent positions, not
the screen's."""

import unittest

import harness
from harness import BLUE, LABEL_RECT, SHUFFLE_RECT, wait_for

desktop = None


def setUpModule():
    global desktop
    desktop = harness.open_desktop()


def ink(colour):
    """Text pixels: black blended into the button's orange or the window's blue."""
    return colour[0] < 0xE0 and colour[1] < 0x90


def bounds(points):
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if points else None


def starts_of(line, colour):
    """Where each run of a colour begins along a line of pixels."""
    return [i for i, c in enumerate(line) if c == colour and (i == 0 or line[i - 1] != colour)]


class Scale(unittest.TestCase):
    def check_layout(self, **env):
        game = desktop.launch(harness.program(), **env)
        try:
            self.check_window(game)
        finally:
            game.close()

    def check_window(self, game):
        px, rect_px = game.px, game.rect_px
        _, _, width, height = game.geometry()
        pic = game.picture()

        # Qt sizes the window in whole device-independent pixels, so at a
        # fractional scale its size may be a pixel off the exact one.
        self.assertLessEqual(abs(width - px(harness.CLIENT[0])), 1, (width, height))
        self.assertLessEqual(abs(height - px(harness.CLIENT[1])), 1, (width, height))

        # The cells: each begins with its bevel's white line, across the top
        # row and down the left column, and the grid ends where the blue does.
        white = (0xFF, 0xFF, 0xFF)
        row = [pic.at(x, px(42 + 12)) for x in range(width)]
        column = [pic.at(px(72 + 12), y) for y in range(height)]
        edges = [px(72 + 24 * i) for i in range(5)]
        self.assertEqual(starts_of(row, white)[:4] + [edges[0] + row[edges[0]:].index(BLUE)], edges)
        edges = [px(42 + 24 * i) for i in range(5)]
        self.assertEqual(starts_of(column, white)[:4] + [edges[0] + column[edges[0]:].index(BLUE)], edges)

        # The shuffle button: all that is not blue above the grid.
        shuffle = rect_px(SHUFFLE_RECT)
        above = [(x, y) for x, y, c in pic.region(0, 0, width, px(42)) if c != BLUE]
        self.assertEqual(bounds(above), shuffle)
        # Its caption lies inside it, clear of its 2-pixel bevel, and centred:
        # not clipped at either side.
        left, top, right, bottom = shuffle
        text = bounds([(x, y) for x, y, c in pic.region(left + 2, top + 2, right - 2, bottom - 2) if ink(c)])
        self.assertIsNotNone(text, "no caption on the shuffle button")
        margins = (text[0] - left, text[1] - top, right - text[2], bottom - text[3])
        self.assertGreaterEqual(min(margins), 3, "caption %s in button %s" % (text, shuffle))
        self.assertLessEqual(abs(margins[0] - margins[2]), 2, "caption %s in button %s" % (text, shuffle))
        self.assertGreater(text[2] - text[0], (right - left) / 2, "caption %s in button %s" % (text, shuffle))

        # A click where the points put tile 1 moves it, and the clock's text
        # then stands inside the label, from its left edge.
        game.click_at(px(72 + 24 + 12), px(42 + 12))
        wait_for("the grey cell to move right", lambda: game.colours()[0] == "PGPP")
        wait_for("the clock's text", lambda: game.label_text().startswith("Сек.: "))
        label = rect_px(LABEL_RECT)
        pic = game.picture()
        below = [(x, y) for x, y, c in pic.region(0, px(138), width, height) if c != BLUE]
        text = bounds(below)
        self.assertIsNotNone(text, "no clock text on the screen")
        self.assertTrue(label[0] <= text[0] <= label[0] + px(3) and text[1] >= label[1] and
                        text[2] < label[2] and text[3] <= label[3], "clock text %s in label %s" % (text, label))

    def test_layout_at_scale_factors(self):
        for factor in ("1", "1.5", "2"):
            with self.subTest(QT_SCALE_FACTOR=factor):
                self.check_layout(QT_SCALE_FACTOR=factor)

    def test_layout_on_a_144_dpi_screen(self):
        desktop.merge_resource("Xft.dpi: 144")
        self.addCleanup(desktop.merge_resource, "Xft.dpi: 96")
        self.assertEqual(desktop.logical_dpi(), 144)
        self.check_layout()


if __name__ == "__main__":
    unittest.main()
