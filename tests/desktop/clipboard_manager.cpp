// A clipboard manager of the window tests' own, as a desktop runs one: it
// owns CLIPBOARD_MANAGER and speaks the freedesktop protocol for it. When a
// program asks it to save the clipboard (a conversion of CLIPBOARD_MANAGER
// to SAVE_TARGETS), it reads the clipboard's text and URI list from their
// owner, takes the clipboard over and answers that it has saved it; from
// then on it serves those texts to any client, after the program is gone.
// With --silent it owns CLIPBOARD_MANAGER and never answers, as a manager
// that hangs. It writes "ready" on standard output once it owns the
// selection, and runs until it is killed.
// Usage: clipboard_manager [--silent]   (on a DISPLAY)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Atoms {
    Atom Manager, Clipboard, SaveTargets, Targets, Utf8, UriList, Into;
};

// Waits for the answer to a conversion of the clipboard to `target` into
// our window's `Into` property; the text, or nothing where the owner has
// none in that form. Other events meanwhile are dropped: nothing else is
// asked of this window while it waits.
bool Fetch(Display* display, Window window, const Atoms& atoms, Atom target, std::string& data)
{
    XConvertSelection(display, atoms.Clipboard, target, atoms.Into, window, CurrentTime);
    XEvent event;
    do
        XNextEvent(display, &event);
    while (event.type != SelectionNotify || event.xselection.target != target);
    if (event.xselection.property == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* bytes = nullptr;
    XGetWindowProperty(display, window, atoms.Into, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &after,
                       &bytes);
    const bool got = bytes != nullptr && format == 8;
    if (got)
        data.assign(reinterpret_cast<char*>(bytes), count);
    if (bytes != nullptr)
        XFree(bytes);
    return got;
}

void Answer(Display* display, const XSelectionRequestEvent& request, Atom property)
{
    XEvent reply = {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
}

} // namespace

int main(int argc, char** argv)
{
    const bool silent = argc > 1 && std::strcmp(argv[1], "--silent") == 0;
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "clipboard_manager: no display\n");
        return 1;
    }
    const Atoms atoms = {XInternAtom(display, "CLIPBOARD_MANAGER", False), XInternAtom(display, "CLIPBOARD", False),
                         XInternAtom(display, "SAVE_TARGETS", False),      XInternAtom(display, "TARGETS", False),
                         XInternAtom(display, "UTF8_STRING", False),       XInternAtom(display, "text/uri-list", False),
                         XInternAtom(display, "QUILLANE_SAVED", False)};
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, atoms.Manager, window, CurrentTime);
    if (XGetSelectionOwner(display, atoms.Manager) != window) {
        std::fprintf(stderr, "clipboard_manager: another client owns CLIPBOARD_MANAGER\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    std::map<Atom, std::string> saved;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != SelectionRequest)
            continue;
        const XSelectionRequestEvent request = event.xselectionrequest;
        Atom property = request.property != None ? request.property : request.target;
        if (request.selection == atoms.Manager && request.target == atoms.SaveTargets) {
            if (silent)
                continue;
            saved.clear();
            for (const Atom target : {atoms.Utf8, atoms.UriList}) {
                std::string data;
                if (Fetch(display, window, atoms, target, data))
                    saved[target] = data;
            }
            XSetSelectionOwner(display, atoms.Clipboard, window, CurrentTime);
            // SAVE_TARGETS has no data of its own: an empty property says done.
            XChangeProperty(display, request.requestor, property, XInternAtom(display, "NULL", False), 32,
                            PropModeReplace, nullptr, 0);
        } else if (request.selection == atoms.Clipboard && request.target == atoms.Targets) {
            std::vector<Atom> targets = {atoms.Targets};
            for (const auto& [target, data] : saved)
                targets.push_back(target);
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets.data()), static_cast<int>(targets.size()));
        } else if (request.selection == atoms.Clipboard && saved.count(request.target) != 0) {
            const std::string& data = saved[request.target];
            XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
        } else {
            property = None;
        }
        Answer(display, request, property);
        XFlush(display);
    }
}
