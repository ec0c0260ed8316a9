#!/usr/bin/env python3
"""Build steps of the page's site folder (web/CMakeLists.txt runs them).

    bundle.py single SITE PAGE OUT DEPFILE
        OUT: the page SITE/PAGE as one file that needs nothing beside it, to
        open from a disk, a stick or a mail: its scripts put inside it, every
        file of SITE it names (wasm, font, icon) as a data: URL; preloads and
        what only a served page has (between <!-- served --> and
        <!-- /served -->: the manifest, the service worker) left out.
    bundle.py worker SITE PAGE TEMPLATE OUT DEPFILE
        OUT: the service worker from TEMPLATE, keeping SITE/PAGE, every file
        of SITE the page names and those its manifest names (the icons); its
        cache named after a hash of them, so that any new build of them
        replaces the cache (and the browser, seeing a new worker, installs it).
Each writes DEPFILE too: the files it read, for the build to know when to
run it again.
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


def named(site, text):
    """The files of `site` that `text` names, as quoted names."""
    return sorted(n for n in set(re.findall(r"\"([\w.-]+)\"", text)) if os.path.isfile(os.path.join(site, n)))


def depfile(path, out, read_files):
    escape = lambda name: name.replace("\\", "/").replace(" ", "\\ ")
    with open(path, "w", encoding="utf-8") as f:
        f.write(escape(out) + ": " + " ".join(escape(p) for p in read_files) + "\n")


def single(site, page, out, deps):
    html = read(os.path.join(site, page)).decode("utf-8")
    used = [os.path.join(site, page)]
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
        used.append(path)
        return '"data:%s;base64,%s"' % (kind, base64.b64encode(read(path)).decode("ascii"))

    scripts = re.compile(r"<script src=\"([^\"/]+)\"></script>")
    html = re.sub(r"\"([\w.-]+)\"", data, html)
    # Whatever the page still names in its folder would not be there.
    left = sorted(set(named(site, html)) - set(scripts.findall(html)))
    if left:
        sys.exit(f"bundle.py: {page} loads {', '.join(left)}, which cannot go inside it")
    # The scripts last: what they say is theirs, not the page's to rewrite.

    def script(match):
        used.append(os.path.join(site, match.group(1)))
        text = read(used[-1]).decode("utf-8")
        # Nothing in it may end the element early.
        text = re.sub(r"</(script)", r"<\\/\1", text, flags=re.I)
        return "<script>" + text + "</script>"

    html = scripts.sub(script, html)
    write(out, html)
    depfile(deps, out, used)


def worker(site, page, template, out, deps):
    files = [page] + [n for n in named(site, read(os.path.join(site, page)).decode("utf-8")) if n != page]
    for name in list(files):
        if name.endswith(".webmanifest"):
            files += [n for n in named(site, read(os.path.join(site, name)).decode("utf-8")) if n not in files]
    # Not itself: the browser fetches the worker on its own.
    files = [n for n in files if n != os.path.basename(out)]
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode("utf-8") + b"\0")
        digest.update(hashlib.sha256(read(os.path.join(site, name))).digest())
    text = read(template).decode("utf-8")
    text = text.replace("@VERSION@", digest.hexdigest()[:16])
    text = text.replace("@FILES@", json.dumps(["./"] + files, ensure_ascii=False))
    write(out, text)
    depfile(deps, out, [template] + [os.path.join(site, n) for n in files])


if __name__ == "__main__":
    if len(sys.argv) == 6 and sys.argv[1] == "single":
        single(*sys.argv[2:])
    elif len(sys.argv) == 7 and sys.argv[1] == "worker":
        worker(*sys.argv[2:])
    else:
        sys.exit(__doc__)
