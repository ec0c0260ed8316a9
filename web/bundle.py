#!/usr/bin/env python3
"""Build steps of the page's site folder (web/CMakeLists.txt runs them).

    bundle.py single SITE PAGE OUT
        OUT: the page SITE/PAGE as one file that needs nothing beside it, to
        open from a disk, a stick or a mail: its scripts put inside it, every
        file of SITE it names (wasm, font, icon) as a data: URL; preloads and
        what only a served page has (between <!-- served --> and
        <!-- /served -->: the manifest, the service worker) left out.
    bundle.py worker SITE TEMPLATE OUT FILE...
        OUT: the service worker from TEMPLATE, its cache named after a hash
        of the FILEs of SITE it keeps, so that any new build of them replaces
        the cache (and the browser, seeing a new worker, installs it).
"""
import base64
import hashlib
import json
import os
import re
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".ttf": "font/ttf",
    ".otf": "font/otf",
    ".woff": "font/woff",
    ".woff2": "font/woff2",
    ".svg": "image/svg+xml",
    ".png": "image/png",
}


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, text):
    # Written whole, then moved into place: a page opened meanwhile is never half of one.
    with open(path + ".part", "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(path + ".part", path)


def single(site, page, out):
    html = read(os.path.join(site, page)).decode("utf-8")
    html, served = re.subn(r"[ \t]*<!-- served -->.*?<!-- /served -->\n?", "", html, flags=re.S)
    if served != 1:
        sys.exit(f"bundle.py: {page} has no <!-- served --> ... <!-- /served --> block")
    html = re.sub(r"[ \t]*<link rel=\"preload\"[^>]*>\n?", "", html)

    def data(match):
        name = match.group(1)
        kind = TYPES.get(os.path.splitext(name)[1])
        path = os.path.join(site, name)
        if kind is None or not os.path.isfile(path):
            return match.group(0)
        return '"data:%s;base64,%s"' % (kind, base64.b64encode(read(path)).decode("ascii"))

    scripts = re.compile(r"<script src=\"([^\"/]+)\"></script>")
    html = re.sub(r"\"([\w.-]+)\"", data, html)
    # Whatever the page still names in its folder would not be there.
    named = set(re.findall(r"\"([\w.-]+)\"", html)) - set(scripts.findall(html))
    left = sorted(n for n in named if os.path.isfile(os.path.join(site, n)))
    if left:
        sys.exit(f"bundle.py: {page} loads {', '.join(left)}, which cannot go inside it")
    # The scripts last: what they say is theirs, not the page's to rewrite.

    def script(match):
        text = read(os.path.join(site, match.group(1))).decode("utf-8")
        # Nothing in it may end the element early.
        text = re.sub(r"</(script)", r"<\\/\1", text, flags=re.I)
        return "<script>" + text + "</script>"

    html = scripts.sub(script, html)
    write(out, html)


def worker(site, template, out, files):
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode("utf-8") + b"\0")
        digest.update(hashlib.sha256(read(os.path.join(site, name))).digest())
    text = read(template).decode("utf-8")
    text = text.replace("@VERSION@", digest.hexdigest()[:16])
    text = text.replace("@FILES@", json.dumps(["./"] + files, ensure_ascii=False))
    write(out, text)


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "single":
        single(*sys.argv[2:])
    elif len(sys.argv) >= 5 and sys.argv[1] == "worker":
        worker(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:])
    else:
        sys.exit(__doc__)
