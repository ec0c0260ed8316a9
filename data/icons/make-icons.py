#!/usr/bin/env python3
"""Draws the game's icon: a 4 x 4 board of pink tiles on grey, the empty cell
top left as the game opens, in a blue-grey rounded frame.

Each PNG size gets its own pixel-aligned drawing (numbers from 64 px up, a
dot for a mark at 32 and 48 px, plain tiles below that); the scalable SVG is
the 256 px drawing. The digits are drawn as strokes, so no font is needed.

The window icon's pixels are written beside them, as a C++ header that the
game compiles in (window_icon_pixels.h): the PNGs of WINDOW_ICON_SIZES, so
that the game reads no image as it starts. A widget test checks that the
header and the PNGs agree.

    data/icons/make-icons.py            rewrites the SVG, the PNGs and the header
    data/icons/make-icons.py --header   rewrites the header alone, from the PNGs
The first needs rsvg-convert (Debian: librsvg2-bin); the build runs neither.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

APP_ID = "io.github.brikato.Brikato"
FRAME = "#92A9C5"
FRAME_EDGE = "#6E87A8"
FIELD = "#808080"
TILE = "#FFC0C0"
TILE_SHADE = "#D99C9C"
TILE_LIGHT = "#FFE4E4"
INK = "#3A2020"

# Strokes of each digit in a 10 x 16 box.
DIGITS = {
    "0": "M5,1 C2.6,1 1.5,3.8 1.5,8 C1.5,12.2 2.6,15 5,15 C7.4,15 8.5,12.2 8.5,8 C8.5,3.8 7.4,1 5,1 Z",
    "1": "M2.5,4 L5.8,1 L5.8,15",
    "2": "M1.8,4.2 C2.2,2.2 3.5,1 5.2,1 C7.2,1 8.4,2.5 8.4,4.4 C8.4,7.4 5,9.6 1.6,15 L8.6,15",
    "3": "M2,1 L8.2,1 L4.4,6.4 C7,6.2 8.6,7.9 8.6,10.5 C8.6,13.3 6.8,15 4.6,15 C3.2,15 2.2,14.5 1.4,13.6",
    "4": "M6.6,15 L6.6,1 L1.2,11 L9,11",
    "5": "M8.2,1 L2.6,1 L2,7.1 C2.9,6.4 3.9,6 5,6 C7.3,6 8.6,7.8 8.6,10.5 C8.6,13.3 6.9,15 4.7,15 C3.3,15 2.2,14.4 1.4,13.5",
    "6": "M7.9,2 C7.1,1.3 6.1,1 5.1,1 C2.6,1 1.5,4 1.5,8.6 C1.5,13 3,15 5.1,15 C7.2,15 8.5,13.3 8.5,10.6 C8.5,8 7.1,6.4 5.1,6.4 C3.5,6.4 2.1,7.5 1.6,9.2",
    "7": "M1.4,1 L8.6,1 L4,15",
    "8": "M5,7.4 C3.1,7.4 2,6.1 2,4.2 C2,2.3 3.2,1 5,1 C6.8,1 8,2.3 8,4.2 C8,6.1 6.9,7.4 5,7.4 C2.8,7.4 1.5,8.9 1.5,11.1 C1.5,13.5 2.9,15 5,15 C7.1,15 8.5,13.5 8.5,11.1 C8.5,8.9 7.2,7.4 5,7.4 Z",
    "9": "M2.1,14 C2.9,14.7 3.9,15 4.9,15 C7.4,15 8.5,12 8.5,7.4 C8.5,3 7,1 4.9,1 C2.8,1 1.5,2.7 1.5,5.4 C1.5,8 2.9,9.6 4.9,9.6 C6.5,9.6 7.9,8.5 8.4,6.8",
}

# size: frame width, field padding, tile, gap, frame corner radius, what goes on a tile.
# Below 32 px the tiles sit on a pitch of tile + 1 from the field's top left,
# so each tile shows a one-pixel grey shadow right and below, like a raised button.
LAYOUTS = {
    16: dict(frame=2, pad=0, tile=2, gap=1, radius=3, mark=None),
    22: dict(frame=3, pad=0, tile=3, gap=1, radius=4, mark=None),
    24: dict(frame=2, pad=0, tile=4, gap=1, radius=4, mark=None),
    32: dict(frame=2, pad=1, tile=5, gap=2, radius=5, mark="dot"),
    48: dict(frame=4, pad=1, tile=8, gap=2, radius=7, mark="dot"),
    64: dict(frame=5, pad=2, tile=11, gap=2, radius=9, mark="number"),
    128: dict(frame=10, pad=4, tile=22, gap=4, radius=18, mark="number"),
    256: dict(frame=20, pad=8, tile=44, gap=8, radius=36, mark="number"),
}


def field_size(size, lay):
    return size - 2 * lay["frame"]


def svg(size):
    lay = LAYOUTS[size]
    f, pad, t, g = lay["frame"], lay["pad"], lay["tile"], lay["gap"]
    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">',
        f"  <title>Пятнашки</title>",
    ]
    edge = size / 128 if size >= 48 else 0
    if edge:
        out.append(f'  <rect x="0" y="0" width="{size}" height="{size}" rx="{lay["radius"]}" fill="{FRAME_EDGE}"/>')
        out.append(
            f'  <rect x="{edge:g}" y="{edge:g}" width="{size - 2 * edge:g}" height="{size - 2 * edge:g}" '
            f'rx="{lay["radius"] - edge:g}" fill="{FRAME}"/>'
        )
    else:
        out.append(f'  <rect x="0" y="0" width="{size}" height="{size}" rx="{lay["radius"]}" fill="{FRAME}"/>')
    fs = field_size(size, lay)
    field_r = max(0, round(size / 64))
    out.append(f'  <rect x="{f}" y="{f}" width="{fs}" height="{fs}" rx="{field_r}" fill="{FIELD}"/>')
    big = size >= 64
    tile_r = t / 10 if big else 0
    shade = max(1, round(t / 14)) if big else 0
    for cell in range(16):
        if cell == 0:
            continue  # the empty cell: the grey field shows through
        row, col = divmod(cell, 4)
        x = f + pad + col * (t + g)
        y = f + pad + row * (t + g)
        if shade:
            # Raised tile: a darker band right and below, a lighter one left and above.
            out.append(f'  <rect x="{x}" y="{y}" width="{t}" height="{t}" rx="{tile_r:g}" fill="{TILE_SHADE}"/>')
            out.append(
                f'  <rect x="{x}" y="{y}" width="{t - shade}" height="{t - shade}" rx="{tile_r:g}" fill="{TILE_LIGHT}"/>'
            )
            out.append(
                f'  <rect x="{x + shade}" y="{y + shade}" width="{t - 2 * shade}" height="{t - 2 * shade}" '
                f'rx="{max(0, tile_r - shade):g}" fill="{TILE}"/>'
            )
        else:
            out.append(f'  <rect x="{x}" y="{y}" width="{t}" height="{t}" fill="{TILE}"/>')
        if lay["mark"] == "dot":
            d = max(1, round(t / 4))
            out.append(
                f'  <rect x="{x + (t - d) / 2:g}" y="{y + (t - d) / 2:g}" width="{d}" height="{d}" fill="{INK}"/>'
            )
        elif lay["mark"] == "number":
            out.append(number(str(cell), x, y, t))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def number(text, x, y, t):
    # Digits are 10 x 16 boxes, the second one overlapping the first a little.
    advance = 8.6
    width = advance * (len(text) - 1) + 10
    scale = min(t * 0.56 / 16, t * 0.78 / width)
    ox = x + (t - width * scale) / 2
    oy = y + (t - 16 * scale) / 2
    paths = "".join(
        f'<path transform="translate({i * advance:g},0)" d="{DIGITS[ch]}"/>' for i, ch in enumerate(text)
    )
    # At least 1.2 px wide, so that the smallest numbers stay legible.
    stroke = max(2.5, 1.2 / scale)
    return (
        f'  <g transform="translate({ox:.3f},{oy:.3f}) scale({scale:.4f})" fill="none" stroke="{INK}" '
        f'stroke-width="{stroke:.2f}" stroke-linecap="round" stroke-linejoin="round">{paths}</g>'
    )


# The sizes built into the program as its window icon, for a desktop to pick
# from: a task bar's 16 or 24 to a switcher's 64 or 128, and twice the small
# ones on a screen scaled by 2. Not the 256-pixel one: with more than twice
# the pixels of all the others together, it cost the start-up some 3 ms (8 %),
# and a desktop that wants it takes the desktop entry's icon.
WINDOW_ICON_SIZES = (16, 22, 24, 32, 48, 64, 128)
HEADER = "window_icon_pixels.h"


def png_pixels(path):
    """(width, height, [0xAARRGGBB, ...] row by row) of an 8-bit RGB or RGBA
    PNG without interlacing, as rsvg-convert writes them."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    at, idat = 8, b""
    while at < len(data):
        (length,) = struct.unpack(">I", data[at : at + 4])
        kind, body = data[at + 4 : at + 8], data[at + 8 : at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA PNGs without interlacing are read")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
            elif kind != 0:
                raise ValueError(f"{path}: unknown filter {kind}")
        rows.append(line)
        previous = line
    pixels = []
    for line in rows:
        for x in range(width):
            r, g, b = line[x * channels : x * channels + 3]
            a = line[x * channels + 3] if channels == 4 else 0xFF
            pixels.append(a << 24 | r << 16 | g << 8 | b)
    return width, height, pixels


def header(here):
    out = [
        "// The window icon's pixels, written by make-icons.py from the PNGs beside it; do not edit.",
        "#pragma once",
        "",
        "#include <cstdint>",
        "",
        "namespace app::icon_pixels {",
        "",
        "// One picture: size x size pixels, 0xAARRGGBB, not premultiplied, row by row from the top.",
        "struct Picture {",
        "    int size;",
        "    const std::uint32_t* argb;",
        "};",
        "",
    ]
    for size in WINDOW_ICON_SIZES:
        width, height, pixels = png_pixels(os.path.join(here, f"{size}x{size}", f"{APP_ID}.png"))
        if (width, height) != (size, size):
            raise ValueError(f"{size}x{size}/{APP_ID}.png is {width}x{height}")
        out.append(f"// {size}x{size}/{APP_ID}.png")
        out.append(f"inline constexpr std::uint32_t argb_{size}[] = {{")
        for at in range(0, len(pixels), 8):
            out.append("    " + " ".join(f"0x{p:08x}," for p in pixels[at : at + 8]))
        out.append("};")
        out.append("")
    out.append("inline constexpr Picture pictures[] = {")
    out.extend(f"    {{{size}, argb_{size}}}," for size in WINDOW_ICON_SIZES)
    out.append("};")
    out.append("")
    out.append("} // namespace app::icon_pixels")
    with open(os.path.join(here, HEADER), "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    if sys.argv[1:] == ["--header"]:
        header(here)
        return 0
    if sys.argv[1:]:
        print(__doc__, file=sys.stderr)
        return 2
    with open(os.path.join(here, f"{APP_ID}.svg"), "w", encoding="utf-8") as out:
        out.write(svg(256))
    with tempfile.TemporaryDirectory() as tmp:
        for size in LAYOUTS:
            src = os.path.join(tmp, f"{size}.svg")
            with open(src, "w", encoding="utf-8") as out:
                out.write(svg(size))
            dest_dir = os.path.join(here, f"{size}x{size}")
            os.makedirs(dest_dir, exist_ok=True)
            subprocess.run(
                ["rsvg-convert", "-w", str(size), "-h", str(size), "-o", os.path.join(dest_dir, f"{APP_ID}.png"), src],
                check=True,
            )
    header(here)
    return 0


if __name__ == "__main__":
    sys.exit(main())
