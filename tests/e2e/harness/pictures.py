"""Pictures of the screen: the X server's pixels, or a compositor's
screenshot read with GdkPixbuf; and the colours the game paints."""

PINK = (0xFF, 0xC0, 0xC0)
GREY = (0x80, 0x80, 0x80)
BLUE = (0x92, 0xA9, 0xC5)


class Picture:
    """Pixels in the X server's 32-bit BGRX layout."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def at(self, x, y):
        i = (y * self.width + x) * 4
        return (self.data[i + 2], self.data[i + 1], self.data[i])

    def region(self, left, top, right, bottom):
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                yield x, y, self.at(x, y)


class PixbufPicture(Picture):
    """Pixels of a GdkPixbuf: RGB or RGBA rows."""

    def __init__(self, image):
        super().__init__(image.get_width(), image.get_height(), image.get_pixels())
        self.stride, self.channels = image.get_rowstride(), image.get_n_channels()

    def at(self, x, y):
        i = y * self.stride + x * self.channels
        return (self.data[i], self.data[i + 1], self.data[i + 2])


def x_picture(display_name, rect=None):
    """The pixels an X server shows in rect (x, y, width, height), or on its
    whole screen."""
    from Xlib import X, display

    d = display.Display(display_name)
    try:
        root = d.screen().root
        if rect is None:
            g = root.get_geometry()
            rect = (0, 0, g.width, g.height)
        x, y, w, h = rect
        return Picture(w, h, root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data)
    finally:
        d.close()


def pixbuf_picture(path):
    """A picture read from an image file (a PNG screenshot)."""
    import gi

    gi.require_version("GdkPixbuf", "2.0")
    from gi.repository import GdkPixbuf

    return PixbufPicture(GdkPixbuf.Pixbuf.new_from_file(path))


def cell_colour(region):
    """What most of a cell's pixels (x, y, colour) show: "P" pink, "G" grey, or "?"."""
    pixels = list(region)
    counts = {PINK: 0, GREY: 0}
    for _, _, c in pixels:
        if c in counts:
            counts[c] += 1
    return "P" if counts[PINK] > len(pixels) / 2 else "G" if counts[GREY] > len(pixels) / 2 else "?"
