// An XSETTINGS manager of the window tests' own, as a desktop's settings
// daemon is one: it owns _XSETTINGS_S0 and gives one setting,
// Gtk/FontName, the font every GTK program draws its text in. It starts
// with FONT; each line on standard input is a new font, as when a user
// picks another in the desktop's settings, and GTK programs already
// running take it at once. It writes "set" on standard output once each
// font is on the display, and ends when its input does.
// Usage: xsettings_manager FONT   (on a DISPLAY)
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void Put32(std::string& out, std::uint32_t value)
{
    // In the byte order that the first byte of the settings says: LSB first.
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void PadTo4(std::string& out)
{
    while (out.size() % 4 != 0)
        out += '\0';
}

// The _XSETTINGS_SETTINGS property: one string setting, Gtk/FontName.
std::string Settings(const std::string& font, std::uint32_t serial)
{
    const std::string name = "Gtk/FontName";
    std::string out;
    out += '\0'; // LSBFirst
    out.append(3, '\0');
    Put32(out, serial);
    Put32(out, 1);
    out += '\1'; // a string
    out += '\0';
    out += static_cast<char>(name.size() & 0xFF);
    out += static_cast<char>(name.size() >> 8);
    out += name;
    PadTo4(out);
    Put32(out, serial);
    Put32(out, static_cast<std::uint32_t>(font.size()));
    out += font;
    PadTo4(out);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: xsettings_manager FONT\n");
        return 2;
    }
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "xsettings_manager: no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const Atom selection = XInternAtom(display, "_XSETTINGS_S0", False);
    const Atom property = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
    const Window window = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    std::uint32_t serial = 0;
    const auto set = [&](const std::string& font) {
        const std::string data = Settings(font, serial++);
        XChangeProperty(display, window, property, property, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
        XSync(display, False);
    };
    const auto done = [] {
        std::printf("set\n");
        std::fflush(stdout);
    };
    set(argv[1]);
    XSetSelectionOwner(display, selection, window, CurrentTime);
    if (XGetSelectionOwner(display, selection) != window) {
        std::fprintf(stderr, "xsettings_manager: another client owns _XSETTINGS_S0\n");
        return 1;
    }
    // The MANAGER message tells the clients that are already running.
    XEvent manager = {};
    manager.xclient.type = ClientMessage;
    manager.xclient.window = root;
    manager.xclient.message_type = XInternAtom(display, "MANAGER", False);
    manager.xclient.format = 32;
    manager.xclient.data.l[0] = CurrentTime;
    manager.xclient.data.l[1] = static_cast<long>(selection);
    manager.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, root, False, StructureNotifyMask, &manager);
    XSync(display, False);
    done();
    for (std::string font; std::getline(std::cin, font);) {
        set(font);
        done();
    }
    return 0;
}
