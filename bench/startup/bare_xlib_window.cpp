// The floor for start-up figures: a bare Xlib window of the game window's
// size that maps, paints one rectangle on every exposure, and waits to be
// killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <unistd.h>

int main()
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "bare_xlib_window: cannot open the X display\n");
        return 1;
    }
    const int screen = DefaultScreen(dpy);
    constexpr unsigned width = 323, height = 241; // 242.4 x 180.6 points at 96 dpi
    const Window w = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, width, height, 0,
                                         BlackPixel(dpy, screen), WhitePixel(dpy, screen));
    XStoreName(dpy, w, "bare Xlib window");
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XSizeHints hints{};
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
    XSetWMNormalHints(dpy, w, &hints);
    XSelectInput(dpy, w, ExposureMask);

    XColor blue{};
    XAllocNamedColor(dpy, DefaultColormap(dpy, screen), "#92A9C5", &blue, &blue);
    const GC gc = XCreateGC(dpy, w, 0, nullptr);
    XSetForeground(dpy, gc, blue.pixel);
    XMapWindow(dpy, w);

    for (;;) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type == Expose && ev.xexpose.count == 0) {
            XFillRectangle(dpy, w, gc, 0, 0, width, height);
            XFlush(dpy);
        }
    }
}
