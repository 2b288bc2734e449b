"""A desktop client of the window tests' own: shows a window, reads the
desktop's clipboard as text once the window has the focus (under Wayland
only the focused client is offered the selection), writes it to stdout and
ends. Exits with 1 where the clipboard holds no text, 2 where nothing came
within ten seconds. Usage: python3 read_clipboard.py"""

import sys

import gi

gi.require_version("Gtk", "4.0")
from gi.repository import GLib, Gtk  # noqa: E402

result = {"status": 2}


def got(clipboard, task, loop):
    try:
        text = clipboard.read_text_finish(task)
    except GLib.Error:
        text = None
    if text is None:
        result["status"] = 1
    else:
        sys.stdout.write(text)
        result["status"] = 0
    loop.quit()


def on_active(window, _spec, loop):
    if window.is_active():
        # The selection is offered with the focus: a moment for it to come.
        GLib.timeout_add(200, lambda: window.get_clipboard().read_text_async(None, got, loop) and False)


def main():
    Gtk.init()
    loop = GLib.MainLoop()
    window = Gtk.Window(title="clipboard reader")
    window.set_default_size(200, 100)
    window.connect("notify::is-active", on_active, loop)
    window.present()
    GLib.timeout_add_seconds(10, loop.quit)
    loop.run()
    return result["status"]


if __name__ == "__main__":
    sys.exit(main())
