#!/usr/bin/env python3
"""Writes windows/brikato.ico, the program's icon in Explorer, on the task bar
and in the window's title bar, from the game's own PNGs (data/icons, drawn by
data/icons/make-icons.py): one PNG-compressed image for each size Windows
asks for, as Windows Vista and later read them. The build does not run it;
run it again when the PNGs change.

    windows/make-icon.py
"""
import os
import struct

SIZES = (16, 24, 32, 48, 64, 256)
top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
images = []
for size in SIZES:
    with open(os.path.join(top, "data", "icons", f"{size}x{size}", "io.github.brikato.Brikato.png"), "rb") as f:
        images.append(f.read())
header = struct.pack("<HHH", 0, 1, len(images))
offset = len(header) + 16 * len(images)
entries = b""
for size, png in zip(SIZES, images):
    # A width or height of 256 is written as 0.
    entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(png), offset)
    offset += len(png)
with open(os.path.join(top, "windows", "brikato.ico"), "wb") as f:
    f.write(header + entries + b"".join(images))
