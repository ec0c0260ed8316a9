"""A real window manager on the desktop's X server: openbox, with a
configuration of its own."""

import os

from .waits import Failure, wait_for

TOOLS = {"openbox": "openbox"}

RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <!-- New windows go to the free area's top-left corner, not its centre:
       a window that is centred has centred itself. -->
  <placement><policy>Smart</policy><center>no</center></placement>
  <focus><focusNew>yes</focusNew></focus>
  <theme><name>Clearlooks</name><titleLayout>NLIMC</titleLayout></theme>
  <desktops><number>1</number></desktops>
</openbox_config>
"""


def start_openbox(desktop):
    """Runs openbox on the desktop's X server and waits until it manages the
    screen."""
    from Xlib import X, display

    rc = os.path.join(desktop.dir, "openbox-rc.xml")
    with open(rc, "w") as f:
        f.write(RC)
    env = dict(desktop.env, XDG_CONFIG_HOME=os.path.join(desktop.dir, "config"))
    proc = desktop.start("openbox", ["openbox", "--sm-disable", "--config-file", rc], env=env)
    d = display.Display(desktop.display)
    try:
        check = d.intern_atom("_NET_SUPPORTING_WM_CHECK")

        def managing():
            if proc.poll() is not None:
                raise Failure("openbox exited:\n" + desktop.log("openbox"))
            return d.screen().root.get_full_property(check, X.AnyPropertyType)

        wait_for("openbox to manage the screen", managing)
    finally:
        d.close()
    return proc
