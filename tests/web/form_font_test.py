#!/usr/bin/python3
# The page's fonts, cut to what the form draws, still draw all of it:
#   form_font_test.py <site folder> <node> <brikato_form_text.js>
# The form's program tells each font of the form and the characters it can
# show; the page names a face for each (its @font-face rules); each face has
# a glyph, with ink unless a space, for every one of those characters, so no
# caption falls back to another font. The bold face is bold: its strokes
# cover more than the regular face's.
import os
import re
import subprocess
import sys
import unittest

try:
    from fontTools.pens.areaPen import AreaPen
    from fontTools.ttLib import TTFont
    import brotli  # noqa: F401  (WOFF2)
except ImportError as missing:
    if os.environ.get("BRIKATO_REQUIRE_ALL_TOOLS"):
        sys.exit(f"failed: needs fonttools and python3-brotli ({missing}, and BRIKATO_REQUIRE_ALL_TOOLS is set)")
    print(f"skipped: needs fonttools and python3-brotli ({missing})")
    sys.exit(77)

if len(sys.argv) != 4:
    sys.exit("usage: form_font_test.py <site folder> <node> <brikato_form_text.js>")
SITE, NODE, FORM_TEXT = sys.argv[1:4]


def form_fonts():
    out = subprocess.run([NODE, FORM_TEXT], check=True, capture_output=True, text=True).stdout
    return [tuple(line.split("\t")) for line in out.splitlines() if line]


def page_faces():
    """(family, 'regular' | 'bold') -> the file the page's @font-face names."""
    html = open(os.path.join(SITE, "index.html"), encoding="utf-8").read()
    faces = {}
    for rule in re.findall(r"@font-face\s*\{(.*?)\}", html, re.S):
        family = re.search(r'font-family:\s*"([^"]+)"', rule).group(1)
        weight = "bold" if re.search(r"font-weight:\s*bold", rule) else "regular"
        url = re.search(r'url\("([^"]+)"\)', rule)
        if url:
            faces[(family, weight)] = os.path.join(SITE, url.group(1))
    return faces


def area(font, char):
    glyphs = font.getGlyphSet()
    pen = AreaPen(glyphs)
    glyphs[font.getBestCmap()[ord(char)]].draw(pen)
    return abs(pen.value)


class FormFont(unittest.TestCase):
    def test_every_character_the_form_shows_has_its_glyph(self):
        faces = page_faces()
        fonts = form_fonts()
        self.assertTrue(fonts)
        for family, weight, characters in fonts:
            with self.subTest(family=family, weight=weight):
                self.assertIn((family, weight), faces, "the page serves no face for it")
                font = TTFont(faces[(family, weight)])
                cmap = font.getBestCmap()
                missing = [c for c in characters if ord(c) not in cmap]
                self.assertEqual(missing, [], f"{characters!r}")
                blank = [c for c in characters if not c.isspace() and area(font, c) == 0]
                self.assertEqual(blank, [])

    def test_the_bold_face_is_bold(self):
        faces = page_faces()
        for family, weight, characters in form_fonts():
            if weight != "bold" or (family, "regular") not in faces:
                continue
            bold, regular = TTFont(faces[(family, "bold")]), TTFont(faces[(family, "regular")])
            shared = [c for c in characters if not c.isspace() and ord(c) in regular.getBestCmap()]
            self.assertTrue(shared)
            for c in shared:
                with self.subTest(character=c):
                    self.assertGreaterEqual(area(bold, c), 1.15 * area(regular, c))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
