// Starts a program and says how long it took until its first window was on
// the screen drawn whole at its final size, seen from outside as an X
// client through the Damage extension, and what memory the program had
// taken by then.
//
// From just before exec it follows every top-level window that the program
// makes: the size it has, when it is mapped, and each rectangle drawn into
// it once it is. The window is whole once the rectangles drawn since it took
// its present size cover it; a new size starts that over. Once the window is
// whole and nothing more happens to it for a while (or the wait runs out),
// the last start-over is the final size, and the moment it was whole again
// is the figure. Then the program is ended.
//
// Prints one line: MAP_SECONDS WHOLE_SECONDS PEAK_KIB_AT_WHOLE PEAK_KIB
// REPAINTS WIDTH HEIGHT, where REPAINTS counts the bursts of drawing after
// the whole frame (an animation shows there) and PEAK_KIB is the child's
// maximum resident set at its end.
// Usage: first_frame_timer PROGRAM [ARGUMENT...]   (on the X display in DISPLAY)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

// How long the window must stay as it is before its frame counts as final,
// and the longest wait in all.
const auto kQuiet = std::chrono::milliseconds(600);
const auto kLongest = std::chrono::seconds(20);
// Drawing that follows other drawing this closely is one burst, one frame.
const auto kSameFrame = std::chrono::milliseconds(4);

struct TrackedWindow {
    int Width = 0;
    int Height = 0;
    bool Mapped = false;
    Damage Damaged = 0;
    Region Drawn = nullptr; // since the window took its present size
};

double SecondsSince(Clock::time_point start, Clock::time_point then)
{
    return std::chrono::duration<double>(then - start).count();
}

// The child's peak resident set so far, from /proc (kB), or -1.
long PeakOf(pid_t child)
{
    char name[64];
    std::snprintf(name, sizeof name, "/proc/%d/status", static_cast<int>(child));
    FILE* const status = std::fopen(name, "r");
    if (status == nullptr)
        return -1;
    long peak = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1)
            break;
    std::fclose(status);
    return peak;
}

// A window that went away between an event and the request about it.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

void StartOver(TrackedWindow& window)
{
    if (window.Drawn != nullptr)
        XDestroyRegion(window.Drawn);
    window.Drawn = XCreateRegion();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_frame_timer PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_frame_timer: no X display\n");
        return 1;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "first_frame_timer: the X server has no Damage extension\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    // Every window made and mapped on the root: with no window manager, a
    // client's top-level windows themselves.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    std::map<Window, TrackedWindow> windows;
    Window shown = 0; // the first window mapped
    Clock::time_point mapped{};
    Clock::time_point whole{};
    bool isWhole = false;
    long peakAtWhole = -1;
    int repaints = 0;
    Clock::time_point lastDrawing{};
    Clock::time_point lastChange = start;
    bool failed = false;
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (isWhole && now - lastChange >= kQuiet)
            break;
        if (now - start >= kLongest) {
            failed = true;
            break;
        }
        if (XPending(display) == 0) {
            pollfd connection = {ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 20);
            if (waitpid(child, nullptr, WNOHANG) == child) {
                failed = true;
                break;
            }
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const Clock::time_point at = Clock::now();
        if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
            TrackedWindow& window = windows[event.xcreatewindow.window];
            window.Width = event.xcreatewindow.width;
            window.Height = event.xcreatewindow.height;
            window.Damaged = XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
            StartOver(window);
        } else if (event.type == MapNotify && windows.count(event.xmap.window) != 0) {
            windows[event.xmap.window].Mapped = true;
            if (shown == 0) {
                shown = event.xmap.window;
                mapped = at;
            }
        } else if (event.type == ConfigureNotify && windows.count(event.xconfigure.window) != 0) {
            TrackedWindow& window = windows[event.xconfigure.window];
            if (window.Width != event.xconfigure.width || window.Height != event.xconfigure.height) {
                window.Width = event.xconfigure.width;
                window.Height = event.xconfigure.height;
                StartOver(window);
                if (event.xconfigure.window == shown) {
                    isWhole = false;
                    lastChange = at;
                }
            }
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            const auto found = windows.find(damage.drawable);
            if (found == windows.end() || damage.drawable != shown)
                continue;
            TrackedWindow& window = found->second;
            XRectangle area = damage.area;
            XUnionRectWithRegion(&area, window.Drawn, window.Drawn);
            if (isWhole && at - lastDrawing > kSameFrame)
                ++repaints;
            lastDrawing = at;
            lastChange = at;
            if (!isWhole && XRectInRegion(window.Drawn, 0, 0, static_cast<unsigned>(window.Width),
                                          static_cast<unsigned>(window.Height)) == RectangleIn) {
                isWhole = true;
                whole = at;
                peakAtWhole = PeakOf(child);
                repaints = 0;
            }
        }
    }
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (failed) {
        std::fprintf(stderr, "first_frame_timer: %s: no window drawn whole within %lld s\n", argv[1],
                     static_cast<long long>(kLongest.count()));
        return 1;
    }
    const TrackedWindow& window = windows[shown];
    std::printf("%.6f %.6f %ld %ld %d %d %d\n", SecondsSince(start, mapped), SecondsSince(start, whole), peakAtWhole,
                usage.ru_maxrss, repaints, window.Width, window.Height);
    XCloseDisplay(display);
    return 0;
}
