"""What the tests run, and what a missing tool means for them."""

import os
import shutil
import sys

from . import processes
from .waits import Failure

# What every desktop runs, and the Debian package each comes in. The bus
# starts the accessibility services itself (their D-Bus service files come
# with them), but a missing one is named here, before anything starts.
TOOLS = {
    "Xvfb": "xvfb",
    "xdotool": "xdotool",
    "xrdb": "x11-xserver-utils",
    "dbus-run-session": "dbus-daemon",
    "dbus-daemon": "dbus-daemon",
    "/usr/libexec/at-spi-bus-launcher": "at-spi2-core",
    "/usr/libexec/at-spi2-registryd": "at-spi2-core",
}


def program():
    """The game under test, named by the BRIKATO environment variable."""
    path = os.environ.get("BRIKATO", "")
    if not os.access(path, os.X_OK):
        raise Failure("BRIKATO=%r does not name the built game (build/release/qt/brikato)" % path)
    return path


def need_tools(tools=None):
    """Checks that what a suite runs is installed: TOOLS, the Python modules,
    and `tools`, a mapping of more programs (names or absolute paths) to the
    Debian packages they come in.

    This is the one place that decides what a missing tool means for the
    Python tests; call it before starting anything else. Normally the suite
    reports itself skipped: it prints "skipped: needs <packages>" and the
    process exits with status 77, which ctest counts as skipped
    (SKIP_RETURN_CODE in tests/e2e/CMakeLists.txt), so that a distribution's
    build runs ctest with what it has. With the environment variable
    BRIKATO_REQUIRE_ALL_TOOLS set to anything but the empty string, as
    scripts/test sets it, a missing tool raises Failure instead: where we
    test, nothing is skipped. The ctest tests and GoogleTest cases follow the
    same variable (cmake/MissingTool.cmake, tests/needs_tool.h)."""
    missing, packages = [], []
    for tool, package in {**TOOLS, **(tools or {})}.items():
        if not (os.access(tool, os.R_OK if tool.endswith((".so", ".typelib", ".xml")) else os.X_OK) if tool.startswith("/") else shutil.which(tool)):
            missing.append("%s (Debian package %s)" % (tool, package))
            packages.append(package)
    for module, package in (("gi", "python3-gi"), ("Xlib", "python3-xlib")):
        try:
            __import__(module)
        except ImportError:
            missing.append("Python module %s for %s (Debian package %s)" % (module, sys.executable, package))
            packages.append(package)
    if not packages:
        import gi

        try:
            gi.require_version("Atspi", "2.0")
        except ValueError:
            missing.append("the Atspi 2.0 introspection data (Debian package gir1.2-atspi-2.0)")
            packages.append("gir1.2-atspi-2.0")
    if not missing:
        return
    if os.environ.get("BRIKATO_REQUIRE_ALL_TOOLS"):
        raise Failure("missing: " + "; ".join(missing) + " -- scripts/setup installs them")
    print("skipped: needs %s (missing: %s)" % (" ".join(dict.fromkeys(packages)), "; ".join(missing)), flush=True)
    processes.close_all()
    sys.stderr.flush()
    # Not SystemExit: unittest would count that as an error of the test.
    os._exit(77)
