"""Waiting for what a test expects to see, and failing with what it waited for."""

import time


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=20.0, interval=0.05):
    """Calls probe until it returns something true, then returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def settle(probe, quiet=0.5, timeout=5.0):
    """Returns probe's value once it has stayed the same for `quiet` seconds."""
    deadline = time.monotonic() + timeout
    last, since = probe(), time.monotonic()
    while time.monotonic() < deadline and time.monotonic() - since < quiet:
        time.sleep(0.05)
        value = probe()
        if value != last:
            last, since = value, time.monotonic()
    return last
