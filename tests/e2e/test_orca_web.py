"""The web page played by ear: Debian's Chromium, and then its Firefox ESR,
shows the page (served from the web build's site folder on 127.0.0.1 by this
process) on the test's own X server and buses, and Debian's Orca, run apart
as for the desktop game, reads it; what Orca says is read from its debug log. By keys alone: every
tile is said with its number and its place, the arrows walk the board with
no mode to switch first (and still do after the page was left and came
back), each move's clock and place are said once and nothing of them is cut
short, and a shuffle tells the new deal, which the tiles' places then
follow."""

import functools
import http.server
import json
import os
import re
import threading
import unittest

import harness
from harness.screen_reader import ANNOUNCED, FOCUSED

desktop = None
SITE = os.environ.get("BRIKATO_SITE", "")
# The web build (tests/web) needs emscripten; the page's own test, puppeteer.
TOOLS = dict(harness.ORCA_TOOLS, chromium="chromium", emcmake="emscripten", **{"firefox-esr": "firefox-esr"})
# A tile as Orca says it by its name: its number, then its place; then the role
# ("push button" on Orca 43, "button" on Orca 48).
TILE = re.compile(r"(?<![\w.])(?<!столбец )(\d+), ряд (\d), столбец (\d)(?= (?:push )?button)")
PLACE = re.compile(r"ряд (\d), столбец (\d)")
CLOCK = re.compile(r"Сек\.: \d+")
# What the page's live region said, as Orca heard it from its changes (a
# node added in Chromium, its name changing in Firefox with Orca 43, a node
# added, "children-changed:add:system", with Orca 48), by the event's kind.
LIVE = ("object:children-changed:add", "object:text-changed:insert", "object:property-change:accessible-name") \
    + ANNOUNCED


def setUpModule():
    global desktop
    desktop = harness.open_desktop(TOOLS)


def serve(site):
    """The site on 127.0.0.1, from a thread of this process; its address."""
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def chromium(desktop, url):
    """Debian's Chromium on the desktop, in a profile of its own that offers no
    translation (the page is Russian) and names nothing it was not asked."""
    profile = os.path.join(desktop.dir, "chromium-profile")
    os.makedirs(os.path.join(profile, "Default"))
    with open(os.path.join(profile, "Default", "Preferences"), "w") as f:
        json.dump({"translate": {"enabled": False}}, f)
    argv = ["chromium", "--user-data-dir=" + profile, "--no-first-run", "--disable-gpu", "--test-type",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--password-store=basic", "--force-renderer-accessibility", "--window-position=0,0",
            "--window-size=900,700", url]
    if os.geteuid() == 0:
        argv.insert(1, "--no-sandbox")
    return desktop.start("chromium", argv)


# Firefox's first-run pages and offers, and its calls home, left out.
FIREFOX_PREFS = {
    "browser.shell.checkDefaultBrowser": False, "browser.startup.homepage_override.mstone": "ignore",
    "startup.homepage_welcome_url": "", "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False, "toolkit.telemetry.reportingpolicy.firstRun": False,
    "browser.translations.automaticallyPopup": False, "app.update.auto": False,
    "browser.safebrowsing.update.enabled": False, "network.captive-portal-service.enabled": False,
}


def firefox(desktop, url):
    """Debian's Firefox ESR on the desktop, in a profile of its own."""
    profile = os.path.join(desktop.dir, "firefox-profile")
    os.makedirs(profile)
    with open(os.path.join(profile, "user.js"), "w") as f:
        for name, value in FIREFOX_PREFS.items():
            f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
    return desktop.start("firefox", ["firefox-esr", "--no-remote", "--new-instance", "--profile", profile,
                                     "--width", "900", "--height", "700", url],
                         env=dict(desktop.env, MOZ_ENABLE_WAYLAND="0"))


class PageByEar:
    """The test, for the browser that `browser` starts."""

    browser = None

    def setUp(self):
        if not os.path.isfile(os.path.join(SITE, "index.html")):
            raise harness.Failure("BRIKATO_SITE=%r holds no page: the web build (web_build) makes it" % SITE)
        server = serve(SITE)
        self.addCleanup(server.shutdown)
        self.orca = harness.Orca(desktop)
        self.addCleanup(self.orca.close)
        mark = self.orca.mark()
        browser = type(self).browser(desktop, "http://127.0.0.1:%d/index.html" % server.server_address[1])
        self.addCleanup(desktop.stop, browser)
        self.orca.wait_to_say("the page loaded", mark, lambda t: "Finished loading Пятнашки" in t
                              or TILE.search(t), timeout=60)
        harness.settle(self.orca.mark, quiet=1, timeout=20)
        self.heard = [("(load)", mark)]  # each key, and its mark in Orca's log
        self.addCleanup(self.print_heard)

    def print_heard(self):
        """What Orca said after each key, to read with the test's output."""
        marks = [m for _, m in self.heard[1:]] + [None]
        for (key, mark), end in zip(self.heard, marks):
            print("%-10s %s" % (key, " | ".join("(%s) %s" % a[:2] for a in self.orca.heard(mark, end))))

    def key(self, key, what, match):
        """Presses `key`; waits until Orca's answers satisfy match(answers)."""
        mark = self.orca.mark()
        desktop.xdotool("key", "--delay", "40", key)
        said = self.orca.wait_to_hear(what, mark, match)
        self.heard.append((key, mark))
        return mark, said

    def focus_to(self, key, number, at):
        """`key` brings the focus to tile `number`, said with its place `at`
        (row, column from 0), and no other tile is said."""
        mark, said = self.key(key, "%s on %s" % (number, key), lambda answers: any(
            a.cause in FOCUSED and TILE.search(a.text) for a in answers))
        tiles = [(int(n), (int(r) - 1, int(c) - 1)) for a in said if a.cause in FOCUSED for n, r, c in TILE.findall(a.text)]
        self.assertEqual(tiles, [(number, at)], said)
        return said

    def test_the_board_is_walked_and_played_by_keys_with_every_tile_said_with_its_place(self):
        orca = self.orca
        # The opening board: the empty cell, 1, 2, 3 along the top row. The
        # page opens with the focus on 1; Tab goes to 3 (the tab order is
        # the window's, not the board's), said by number and place.
        self.focus_to("Tab", 3, (0, 3))
        # Arrows, with no mode switched first: 2 to the left of 3, and at
        # the edge a word.
        self.focus_to("Left", 2, (0, 2))
        self.key("Up", "the edge of the board", lambda answers: any("Край доски" in a.text for a in answers))

        # A move: 1 and 2 slide left. The live region says the clock and 2's
        # new place, once; nothing is cut short; then Where Am I at once
        # tells the new place. Orca 48 also speaks the focused tile again as
        # its name changes (Orca 43 does not): that says the new place too,
        # once, and nothing else says a place.
        mark, said = self.key("space", "the move of 2", lambda answers: any(
            CLOCK.search(a.text) for a in answers if a.cause.startswith(LIVE)))
        harness.settle(lambda: orca.said(mark), quiet=0.5)
        unasked = [a for a in orca.heard(mark) if not a.cause.startswith("key ")]
        (words,) = [a.text for a in unasked if CLOCK.search(a.text)]
        self.assertEqual(PLACE.findall(words), [("1", "2")], unasked)
        again = [a.text for a in unasked if not CLOCK.search(a.text)]
        self.assertIn([TILE.findall(t) for t in again], ([], [[("2", "1", "2")]]), unasked)
        self.assertEqual([t for t in orca.cut_short(mark) if t.strip() != "space"], [], orca.heard(mark))
        mark, said = self.key("KP_Enter", "Where Am I on 2", lambda answers: any(TILE.search(a.text) for a in answers))
        self.assertEqual([(n, r, c) for a in said for n, r, c in TILE.findall(a.text)], [("2", "1", "2")], said)
        self.focus_to("Left", 1, (0, 0))

        # The page left for another tab and back: the arrows walk the board
        # again, with no mode switched.
        self.key("ctrl+t", "a new tab", lambda answers: any(
            a.cause in FOCUSED and not TILE.search(a.text) for a in answers))
        harness.settle(orca.mark, quiet=1, timeout=20)
        self.key("ctrl+w", "back on the page", lambda answers: any(
            a.cause in FOCUSED and TILE.search(a.text) for a in answers))
        harness.settle(orca.mark, quiet=1, timeout=20)
        self.focus_to("Right", 2, (0, 1))
        self.focus_to("Left", 1, (0, 0))

        # A new game: "Смешать" comes before 1 in the tab order. The deal is
        # said, and at once every tile that Tab reaches tells where the
        # deal put it.
        self.key("shift+Tab", "the shuffle button", lambda answers: any(
            a.cause in FOCUSED and re.search(r"Смешать (?:push )?button", a.text) for a in answers))
        mark, said = self.key("space", "the new deal", lambda answers: any(
            "Новая игра" in a.text for a in answers if a.cause.startswith(LIVE)))
        (deal,) = [a.text for a in said if a.cause.startswith(LIVE) and "Новая игра" in a.text]
        rows = re.findall(r"ряд (\d): (\S+), (\S+), (\S+), ([^;.\s]+)", deal)
        self.assertEqual(len(rows), 4, deal)
        cells = [0 if n == "пусто" else int(n) for row in rows for n in row[1:]]
        for number in (1, 3, 2, 5, 8):
            self.focus_to("Tab", number, divmod(cells.index(number), 4))


class InChromium(PageByEar, unittest.TestCase):
    browser = staticmethod(chromium)


# Firefox differs in what Orca hears of the live region (its name changing)
# and in what it says as the page opens (the focused tile, in the toolbar).
class InFirefox(PageByEar, unittest.TestCase):
    browser = staticmethod(firefox)


if __name__ == "__main__":
    unittest.main()
