// Starts a program and says how long it took until its first window was on
// the screen, and how much memory the program took at its peak: the seconds
// from just before exec to the MapNotify of a new top-level window, seen
// from outside as an X client, then the child's maximum resident set once
// it has been ended. Prints "SECONDS KIB".
// Usage: map_timer PROGRAM [ARGUMENT...]   (on the X display in DISPLAY)
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: map_timer PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "map_timer: no X display\n");
        return 1;
    }
    // Every window mapped on the root, a window manager's frame or a
    // client's own window where there is no window manager.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double seconds = -1;
    while (seconds < 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::printf("%.6f %ld\n", seconds, usage.ru_maxrss);
    XCloseDisplay(display);
    return 0;
}
