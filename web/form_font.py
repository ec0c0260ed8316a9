#!/usr/bin/python3
# The form's font for the page, cut to the characters the form can show:
#   form_font.py <regular face> <regular|bold> <characters> <woff2 out>
# Debian's fonttools cuts and writes WOFF2 (with python3-brotli). A bold face
# is made from the regular one with Debian's fontforge, emboldened as
# FreeType emboldens a face that has no bold (the desktop's Qt does so): each
# stroke an em/24 thicker, each advance as much wider. Browsers embolden
# each in their own way (Firefox much thinner than Chromium); a real bold face
# draws the same in both. Characters outside the cut fall back to the
# browser's sans-serif font.
import logging
import os
import sys
import tempfile

from fontTools import subset
from fontTools.ttLib import TTFont


def cut(font, characters, hinting):
    options = subset.Options()
    options.hinting = hinting
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters)
    subsetter.subset(font)
    return font


def embolden(font, work):
    import fontforge

    plain = os.path.join(work, "plain.ttf")
    bold = os.path.join(work, "bold.ttf")
    font.save(plain)
    face = fontforge.open(plain)
    # Cubic outlines: fontforge's emboldening trips on quadratic ones.
    for layer in face.layers:
        face.layers[layer].is_quadratic = False
    # Outlines wound as fontforge expects, before and after: a contour wound
    # the other way comes out hollow.
    for glyph in face.glyphs():
        glyph.removeOverlap()
        glyph.correctDirection()
    face.selection.all()
    face.changeWeight(face.em / 24, "CJK", 0, 0, "retain")
    for glyph in face.glyphs():
        glyph.removeOverlap()
        glyph.correctDirection()
    face.weight = "Bold"
    face.os2_weight = 700
    face.generate(bold)
    face.close()
    result = TTFont(bold)
    result["OS/2"].fsSelection = (result["OS/2"].fsSelection & ~0x40) | 0x20
    result["head"].macStyle |= 1
    return result


def main():
    # Tables it cannot cut (the bitmaps' BDF) it drops, as it should.
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    if len(sys.argv) != 5 or sys.argv[2] not in ("regular", "bold"):
        sys.exit("usage: form_font.py <regular face> <regular|bold> <characters> <woff2 out>")
    source, weight, characters, out = sys.argv[1:]
    bold = weight == "bold"
    # The regular face keeps its hinting; the bold one's outlines are new.
    original = TTFont(source)
    dates = original["head"].created, original["head"].modified
    font = cut(original, characters, hinting=not bold)
    with tempfile.TemporaryDirectory() as work:
        if bold:
            # fontforge's output cut again: nothing it added stays.
            font = cut(embolden(font, work), characters, hinting=False)
        # The source's dates, not the build's: the same build, the same bytes.
        font["head"].created, font["head"].modified = dates
        font.recalcTimestamp = False
        font.flavor = "woff2"
        font.save(out)


if __name__ == "__main__":
    main()
