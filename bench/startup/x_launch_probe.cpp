// x_launch_probe: launches a program on the X display and times, from just
// before exec, how long its top-level window takes to be mapped and to finish
// painting; then reads the program's peak resident memory and the CPU time
// it has used. With --click it
// also times synthetic clicks on the settled window, from the button press to
// the last repaint they cause.
//
// The display is expected to have no window manager, so the program's window
// is a direct child of the root window (run.sh starts such a display).
//
//   x_launch_probe [--runs N] [--settle-ms MS] [--timeout-ms MS]
//                  [--click X,Y]... [--clicks K] [--] command [args...]
//
// Prints one line per run ("run ...") and per click ("click ..."), then a
// table of medians.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <set>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Nanos = std::int64_t;

Nanos now_ns()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<Nanos>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

double to_ms(Nanos ns) { return static_cast<double>(ns) / 1e6; }
Nanos from_ms(long ms) { return static_cast<Nanos>(ms) * 1'000'000; }

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Point {
    int x = 0, y = 0;
};

struct Options {
    int runs = 1;
    long settle_ms = 300;
    long timeout_ms = 20000;
    std::vector<Point> clicks_at;
    int clicks = 40;
    std::vector<char*> command; // null-terminated for execvp
};

[[noreturn]] void usage(const char* why)
{
    std::fprintf(stderr,
                 "x_launch_probe: %s\n"
                 "usage: x_launch_probe [--runs N] [--settle-ms MS] [--timeout-ms MS]\n"
                 "                      [--click X,Y]... [--clicks K] [--] command [args...]\n",
                 why);
    std::exit(2);
}

long parse_number(const char* text, const char* option, long min)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < min)
        usage((std::string("bad value for ") + option + ": " + text).c_str());
    return value;
}

Options parse(int argc, char** argv)
{
    Options o;
    int i = 1;
    auto value = [&](const char* option) {
        if (i + 1 >= argc) usage((std::string(option) + " needs a value").c_str());
        return argv[++i];
    };
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--runs")
            o.runs = static_cast<int>(parse_number(value("--runs"), "--runs", 1));
        else if (a == "--settle-ms")
            o.settle_ms = parse_number(value("--settle-ms"), "--settle-ms", 1);
        else if (a == "--timeout-ms")
            o.timeout_ms = parse_number(value("--timeout-ms"), "--timeout-ms", 1);
        else if (a == "--clicks")
            o.clicks = static_cast<int>(parse_number(value("--clicks"), "--clicks", 1));
        else if (a == "--click") {
            const char* v = value("--click");
            Point p;
            char tail = 0;
            if (std::sscanf(v, "%d,%d%c", &p.x, &p.y, &tail) != 2 || p.x < 0 || p.y < 0)
                usage((std::string("bad --click position: ") + v).c_str());
            o.clicks_at.push_back(p);
        } else if (a.starts_with("--"))
            usage(("unknown option " + a).c_str());
        else
            break;
    }
    for (; i < argc; ++i) o.command.push_back(argv[i]);
    if (o.command.empty()) usage("no command given");
    o.command.push_back(nullptr);
    return o;
}

// Windows vanish under our feet (the program exits, a property read races a
// destroy); such errors are expected and counted, never fatal.
int x_errors = 0;
int ignore_x_error(Display*, XErrorEvent*)
{
    ++x_errors;
    return 0;
}

std::optional<long> read_status_kib(pid_t pid, const char* field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.starts_with(key)) {
            std::istringstream in(line.substr(key.size()));
            long kib = 0;
            if (in >> kib) return kib;
        }
    }
    return std::nullopt;
}

// CPU time the program's live threads have run, from the scheduler's
// accounting: far steadier than wall-clock time on a loaded machine.
std::optional<Nanos> cpu_time(pid_t pid)
{
    const std::string task = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(task.c_str());
    if (!dir) return std::nullopt;
    Nanos total = 0;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream stat(task + "/" + e->d_name + "/schedstat");
        Nanos on_cpu = 0;
        if (stat >> on_cpu) total += on_cpu;
    }
    closedir(dir);
    return total;
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class Probe {
public:
    explicit Probe(const Options& options) : o_(options)
    {
        dpy_ = XOpenDisplay(nullptr);
        if (!dpy_) throw Failure("cannot open the X display (is DISPLAY set?)");
        // The launched program must not inherit our connection.
        fcntl(ConnectionNumber(dpy_), F_SETFD, FD_CLOEXEC);
        XSetErrorHandler(ignore_x_error);
        root_ = DefaultRootWindow(dpy_);

        int error_base = 0;
        if (!XDamageQueryExtension(dpy_, &damage_event_base_, &error_base))
            throw Failure("the X server has no DAMAGE extension");
        int major = 1, minor = 1;
        XDamageQueryVersion(dpy_, &major, &minor);
        // Damage is built on XFixes regions; the server expects the client to
        // have announced the XFixes version it speaks.
        int fixes_event = 0, fixes_error = 0;
        if (!XFixesQueryExtension(dpy_, &fixes_event, &fixes_error))
            throw Failure("the X server has no XFIXES extension");
        major = 5;
        minor = 0;
        XFixesQueryVersion(dpy_, &major, &minor);
        if (!o_.clicks_at.empty()) {
            int ev = 0, err = 0;
            if (!XTestQueryExtension(dpy_, &ev, &err, &major, &minor))
                throw Failure("the X server has no XTEST extension (needed by --click)");
        }
        net_wm_pid_ = XInternAtom(dpy_, "_NET_WM_PID", False);
        // CreateNotify and MapNotify of the root's children: new top-levels.
        XSelectInput(dpy_, root_, SubstructureNotifyMask);
        XSync(dpy_, False);
    }

    ~Probe()
    {
        if (pid_ > 0) stop_child();
        XCloseDisplay(dpy_);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    void run_all()
    {
        std::vector<double> maps, paints, rss, cpus, clicks;
        for (int run = 1; run <= o_.runs; ++run) one_run(run, maps, paints, rss, cpus, clicks);
        std::printf("\n%d run%s of %s (settle %ld ms)\n", o_.runs, o_.runs == 1 ? "" : "s", o_.command[0],
                    o_.settle_ms);
        std::printf("%-24s %9s %9s %9s\n", "", "median", "min", "max");
        row("exec to map (ms)", maps);
        row("exec to last paint (ms)", paints);
        row("peak RSS (MiB)", rss);
        row("CPU time to settle (ms)", cpus);
        if (!clicks.empty()) row("click to last paint (ms)", clicks);
        std::fflush(stdout);
    }

private:
    static void row(const char* name, const std::vector<double>& v)
    {
        std::printf("%-24s %9.2f %9.2f %9.2f\n", name, median(v), *std::min_element(v.begin(), v.end()),
                    *std::max_element(v.begin(), v.end()));
    }

    void one_run(int run, std::vector<double>& maps, std::vector<double>& paints, std::vector<double>& rss,
                 std::vector<double>& cpus, std::vector<double>& clicks)
    {
        reset();
        const Nanos t0 = launch();
        const Nanos deadline = t0 + from_ms(o_.timeout_ms);

        if (!wait_until([&] { return top_ != None; }, deadline))
            throw Failure("no top-level window was mapped within the timeout");
        if (!wait_quiet(t_map_, deadline))
            throw Failure("the window did not paint, or did not stop painting, within the timeout");
        const Nanos t_paint = last_damage_;

        const std::optional<long> hwm = read_status_kib(pid_, "VmHWM");
        if (!hwm) throw Failure("cannot read VmHWM of the launched program");
        const std::optional<Nanos> cpu = cpu_time(pid_);
        if (!cpu) throw Failure("cannot read the CPU time of the launched program");

        XWindowAttributes attrs{};
        XGetWindowAttributes(dpy_, top_, &attrs);
        std::printf("run %d map_ms %.3f paint_ms %.3f rss_kib %ld cpu_ms %.3f damage_events %ld window %dx%d\n", run,
                    to_ms(t_map_ - t0), to_ms(t_paint - t0), *hwm, to_ms(*cpu), damage_events_, attrs.width,
                    attrs.height);
        maps.push_back(to_ms(t_map_ - t0));
        paints.push_back(to_ms(t_paint - t0));
        rss.push_back(static_cast<double>(*hwm) / 1024.0);
        cpus.push_back(to_ms(*cpu));

        for (int k = 0; !o_.clicks_at.empty() && k < o_.clicks; ++k) {
            const Point at = o_.clicks_at[static_cast<std::size_t>(k) % o_.clicks_at.size()];
            const double ms = click(at);
            std::printf("click %d at %d,%d ms %.3f\n", k + 1, at.x, at.y, ms);
            clicks.push_back(ms);
        }
        std::fflush(stdout);
        stop_child();
    }

    // Moves the pointer to a window-relative point, lets the window settle,
    // presses and releases button 1 there, and returns the milliseconds from
    // the press to the last repaint before the window goes quiet again.
    double click(Point at)
    {
        int rx = 0, ry = 0;
        Window child = None;
        XTranslateCoordinates(dpy_, top_, root_, at.x, at.y, &rx, &ry, &child);
        XWarpPointer(dpy_, None, root_, 0, 0, 0, 0, rx, ry);
        XSync(dpy_, False);
        // Hover effects may repaint; they are not the click's.
        const Nanos warped = now_ns();
        wait_quiet_since(warped, warped + from_ms(o_.timeout_ms));

        const std::vector<unsigned long> was = pixels_around(at);
        const long before = damage_events_;
        const Nanos t_click = now_ns();
        XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
        XFlush(dpy_);
        const Nanos deadline = t_click + from_ms(o_.timeout_ms);
        if (!wait_until([&] { return damage_events_ > before; }, deadline))
            throw Failure("a click at " + std::to_string(at.x) + "," + std::to_string(at.y) +
                          " repainted nothing");
        if (!wait_quiet(t_click, deadline)) throw Failure("the window did not settle after a click");
        const double ms = to_ms(last_damage_ - t_click);
        // A move puts another picture under the pointer; a pressed and
        // released button alone does not.
        if (pixels_around(at) == was)
            throw Failure("a click at " + std::to_string(at.x) + "," + std::to_string(at.y) +
                          " changed nothing under the pointer: is it a legal move?");
        return ms;
    }

    // The pixels of a small square centred on a window-relative point.
    std::vector<unsigned long> pixels_around(Point at)
    {
        constexpr int half = 8;
        XWindowAttributes attrs{};
        XGetWindowAttributes(dpy_, top_, &attrs);
        const int x0 = std::max(0, at.x - half), y0 = std::max(0, at.y - half);
        const int x1 = std::min(attrs.width, at.x + half), y1 = std::min(attrs.height, at.y + half);
        std::vector<unsigned long> out;
        if (x1 <= x0 || y1 <= y0) return out;
        XImage* image = XGetImage(dpy_, top_, x0, y0, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0),
                                  AllPlanes, ZPixmap);
        if (!image) throw Failure("cannot read the window's pixels");
        for (int y = 0; y < y1 - y0; ++y)
            for (int x = 0; x < x1 - x0; ++x) out.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        return out;
    }

    void reset()
    {
        top_ = None;
        t_map_ = last_damage_ = 0;
        damage_events_ = 0;
        created_.clear();
        drain();
    }

    Nanos launch()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw Failure(std::string("pipe: ") + std::strerror(errno));
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid < 0) throw Failure(std::string("fork: ") + std::strerror(errno));
        if (pid == 0) {
            close(fds[0]);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const Nanos t0 = now_ns();
            if (write(fds[1], &t0, sizeof t0) != sizeof t0) _exit(126);
            execvp(o_.command[0], o_.command.data());
            const int e = errno;
            (void)!write(fds[1], &e, sizeof e);
            _exit(127);
        }
        pid_ = pid;
        close(fds[1]);
        Nanos t0 = 0;
        int e = 0;
        const bool got_t0 = read(fds[0], &t0, sizeof t0) == sizeof t0;
        const bool exec_failed = read(fds[0], &e, sizeof e) == sizeof e;
        close(fds[0]);
        if (!got_t0 || exec_failed) {
            stop_child();
            throw Failure(std::string("cannot run ") + o_.command[0] + ": " + std::strerror(e));
        }
        return t0;
    }

    void stop_child()
    {
        const pid_t pid = pid_;
        pid_ = 0;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        kill(pid, SIGTERM);
        for (Nanos until = now_ns() + from_ms(2000); now_ns() < until;) {
            if (waitpid(pid, &status, WNOHANG) == pid) return;
            usleep(2000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }

    // The child is gone: say so rather than wait for its window forever.
    void check_child()
    {
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            throw Failure(std::string(o_.command[0]) + " exited before its window settled (" +
                          (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                             : "signal " + std::to_string(WTERMSIG(status))) +
                          ")");
        }
    }

    // Whether a newly mapped top-level is the launched program's: its
    // _NET_WM_PID when it has one, otherwise its having been created since
    // the launch.
    bool ours(Window w)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool mine = created_.contains(w);
        if (XGetWindowProperty(dpy_, w, net_wm_pid_, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                               &data) == Success &&
            data) {
            // Xlib hands 32-bit properties back as longs.
            if (format == 32 && count == 1)
                mine = *reinterpret_cast<const unsigned long*>(data) == static_cast<unsigned long>(pid_);
            XFree(data);
        }
        return mine;
    }

    void handle(XEvent& ev, Nanos at)
    {
        if (ev.type == damage_event_base_ + XDamageNotify) {
            XDamageNotifyEvent d;
            std::memcpy(&d, &ev, sizeof d);
            if (top_ != None && d.drawable == top_) {
                last_damage_ = at;
                ++damage_events_;
            }
            return;
        }
        switch (ev.type) {
        case CreateNotify:
            if (ev.xcreatewindow.parent == root_ && !ev.xcreatewindow.override_redirect) {
                // Watched from its creation, so no paint after the map is missed.
                created_.insert(ev.xcreatewindow.window);
                XDamageCreate(dpy_, ev.xcreatewindow.window, XDamageReportRawRectangles);
            }
            break;
        case MapNotify:
            if (top_ == None && ev.xmap.event == root_ && !ev.xmap.override_redirect && ours(ev.xmap.window)) {
                top_ = ev.xmap.window;
                t_map_ = at;
            }
            break;
        case DestroyNotify:
            created_.erase(ev.xdestroywindow.window);
            break;
        default:
            break;
        }
    }

    // Handles every event already queued or readable now.
    void pump()
    {
        while (XPending(dpy_) > 0) {
            XEvent ev;
            XNextEvent(dpy_, &ev);
            handle(ev, now_ns());
        }
    }

    void drain()
    {
        XSync(dpy_, False);
        pump();
    }

    void wait_event(Nanos until)
    {
        const Nanos left = until - now_ns();
        if (left <= 0) return;
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<Nanos>((left + 999'999) / 1'000'000, 50)));
    }

    template <class Done>
    bool wait_until(Done done, Nanos deadline)
    {
        for (;;) {
            pump();
            if (done()) return true;
            check_child();
            if (now_ns() >= deadline) return false;
            wait_event(deadline);
        }
    }

    // Waits until there has been damage after `since` and then none for the
    // settle time; last_damage_ is then the last paint.
    bool wait_quiet(Nanos since, Nanos deadline)
    {
        const Nanos settle = from_ms(o_.settle_ms);
        for (;;) {
            pump();
            const Nanos now = now_ns();
            if (last_damage_ >= since && now - last_damage_ >= settle) return true;
            check_child();
            if (now >= deadline) return false;
            wait_event(last_damage_ >= since ? std::min(deadline, last_damage_ + settle) : deadline);
        }
    }

    // Waits for the settle time to pass with no damage after `since`, damage
    // or not.
    void wait_quiet_since(Nanos since, Nanos deadline)
    {
        const Nanos settle = from_ms(o_.settle_ms);
        for (;;) {
            pump();
            const Nanos now = now_ns();
            const Nanos quiet_from = std::max(since, last_damage_);
            if (now - quiet_from >= settle || now >= deadline) return;
            check_child();
            wait_event(quiet_from + settle);
        }
    }

    const Options& o_;
    Display* dpy_ = nullptr;
    Window root_ = None;
    Atom net_wm_pid_ = None;
    int damage_event_base_ = 0;

    pid_t pid_ = 0;
    std::set<Window> created_;
    Window top_ = None;
    Nanos t_map_ = 0;
    Nanos last_damage_ = 0;
    long damage_events_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    signal(SIGPIPE, SIG_IGN);
    try {
        Probe probe(options);
        probe.run_all();
    } catch (const Failure& f) {
        std::fflush(stdout);
        std::fprintf(stderr, "x_launch_probe: %s\n", f.what());
        return 1;
    }
    return 0;
}
