"""Driving a window as a person and a screen reader meet it: the program
started in a folder of its own beside a Quillane.ini, its window read
through AT-SPI, real input typed and clicked through X (xdotool), pixels
read from a screenshot. Runs inside scripts/with-desktop.sh."""

import os
import shutil
import subprocess
import tempfile
import time

import gi
import pyatspi

gi.require_version("Gtk", "4.0")
from gi.repository import Gtk  # noqa: E402

TIMEOUT = 20.0


def wait_for(condition, timeout=TIMEOUT, step=0.05):
    """The first true value `condition` gives within `timeout` seconds."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            return value
        time.sleep(step)


def walk(node):
    """Every accessible below `node`, in tree order."""
    try:
        children = list(node)
    except Exception:  # an object that went away meanwhile
        return
    for child in children:
        if child is None:
            continue
        yield child
        yield from walk(child)


# The roles the tests look for, by their numbers, which every AT-SPI gives
# alike; the names differ (at-spi2-core 2.56 calls a push button "button").
ROLES = {pyatspi.ROLE_FRAME: "frame", pyatspi.ROLE_PUSH_BUTTON: "push button", pyatspi.ROLE_LIST: "list",
         pyatspi.ROLE_LIST_ITEM: "list item", pyatspi.ROLE_SCROLL_PANE: "scroll pane",
         pyatspi.ROLE_SCROLL_BAR: "scroll bar"}


def role(node):
    """The node's role as ROLES names it, "other" for any other."""
    return ROLES.get(node.getRole(), "other")


def states(node):
    return set(node.getState().getStates())


def run(argv, **kwargs):
    """A tool's run, its output captured. A tool that waits on something
    that never comes (a window, a selection's owner) fails the test after a
    minute, with the command line, instead of holding it until CTest's
    limit."""
    kwargs.setdefault("timeout", 60)
    return subprocess.run(argv, capture_output=True, text=True, check=False, **kwargs)


def xdotool(*args):
    return run(["xdotool", *args]).stdout


BIDI_FORMATTING = {0x200E, 0x200F, 0x061C, *range(0x202A, 0x202F), *range(0x2066, 0x206A)}


def plain_lines_of(text_bytes):
    """Plain lines (bytes, through a pipe) as the window shows them: every
    byte that isn't UTF-8, every control character but TAB and every
    bidirectional formatting character one U+FFFD."""
    out = []
    for line in text_bytes.split(b"\n")[:-1]:
        shown, at = "", 0
        while at < len(line):
            for length in (1, 2, 3, 4):
                try:
                    char = line[at:at + length].decode("utf-8")
                    break
                except UnicodeDecodeError:
                    char = None
            if char is None:
                shown += "\ufffd"
                at += 1
            elif char != "\t" and (ord(char) < 0x20 or 0x7F <= ord(char) < 0xA0 or ord(char) in BIDI_FORMATTING):
                shown += "\ufffd"
                at += length
            else:
                shown += char
                at += length
        out.append(shown)
    return out


class Window:
    """One program under test, started from a copy in `folder`."""

    def __init__(self, program, ini, home, env=None, folder=None):
        self.folder = folder or tempfile.mkdtemp(prefix="quillane-window-")
        self.owns_folder = folder is None
        copy = os.path.join(self.folder, os.path.basename(program))
        shutil.copy(program, copy)
        if ini is not None:
            with open(os.path.join(self.folder, "Quillane.ini"), "wb") as out:
                out.write(ini)
        self.env = dict(os.environ, HOME=home)
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            self.env.pop(name, None)
        # Mesa (Debian 13's) would make ~/.cache for its shader cache as the
        # window starts, and the window then show a folder that the plain
        # lines, read before, could not.
        self.env["MESA_SHADER_CACHE_DISABLE"] = "true"
        self.env.update(env or {})
        self.process = subprocess.Popen([copy], cwd=self.folder, env=self.env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.frame = None
        self.output = None

    # --- AT-SPI ---
    def find_frame(self):
        def look():
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.get_process_id() == self.process.pid and app.childCount:
                    frame = app[0]
                    if frame is not None and role(frame) == "frame":
                        return frame
            return None
        self.frame = wait_for(look)
        return self.frame

    def find(self, wanted):
        """The first node of the role ROLES names `wanted`."""
        return next((n for n in walk(self.frame) if role(n) == wanted), None)

    def rows(self):
        return [n.name for n in walk(self.find("list")) if role(n) == "list item"]

    def row_nodes(self):
        return [n for n in walk(self.find("list")) if role(n) == "list item"]

    def wait_for_rows(self, expected_first=None):
        """The rows once the window shows them (and `expected_first` first)."""
        def ready():
            if self.find("list") is None:
                return None
            rows = self.rows()
            if expected_first is not None:
                return rows if rows and rows[0] == expected_first else None
            return rows
        return wait_for(ready) or []

    def focused(self):
        return next((n for n in walk(self.frame) if pyatspi.STATE_FOCUSED in states(n)), None)

    # --- X ---
    def xid(self):
        def look():
            ids = xdotool("search", "--onlyvisible", "--pid", str(self.process.pid),
                          "--name", "^Quillane Viewer$").split()
            return ids[0] if ids else None
        found = wait_for(look)
        if found is None:
            raise AssertionError(f"the window of process {self.process.pid} wasn't shown within {TIMEOUT:.0f} s")
        return found

    def geometry(self):
        """The client area: x, y, width and height on the screen."""
        info = run(["xwininfo", "-id", self.xid()]).stdout
        value = {}
        for line in info.splitlines():
            key, _, rest = line.strip().partition(":")
            value[key] = rest.strip()
        return (int(value["Absolute upper-left X"]), int(value["Absolute upper-left Y"]),
                int(value["Width"]), int(value["Height"]))

    def frame_extents(self):
        """The window manager's frame: left, right, top and bottom. The
        manager sets it a moment after it maps the window: until then the
        property isn't there."""
        def look():
            frame = run(["xprop", "-id", self.xid(), "_NET_FRAME_EXTENTS"]).stdout
            if "=" not in frame:
                return None
            return tuple(int(v) for v in frame.split("=")[1].split(","))
        extents = wait_for(look)
        if extents is None:
            raise AssertionError("the window manager gave the window no _NET_FRAME_EXTENTS")
        return extents

    def save_screenshot(self, name):
        """The whole screen as a PNG in $QUILLANE_TEST_SCREENSHOTS, where
        that names a folder, for a person to look at."""
        folder = os.environ.get("QUILLANE_TEST_SCREENSHOTS")
        if folder:
            run(["import", "-window", "root", os.path.join(folder, name + ".png")])

    def activate(self):
        xdotool("windowactivate", "--sync", self.xid())

    def keys(self, *keys):
        self.activate()
        xdotool("key", "--clearmodifiers", "--delay", "40", *keys)

    def click(self, x, y, repeat=1):
        """A click at window coordinates, with the real pointer."""
        left, top, _, _ = self.geometry()
        xdotool("mousemove", "--sync", str(left + x), str(top + y))
        xdotool("click", "--repeat", str(repeat), "--delay", "80", "1")

    def extents(self, node):
        """A node's place in the window as AT-SPI gives it, in GTK's pixels:
        the content box on GTK 4.8, the border box on GTK 4.18, where a
        node's place leaves out its ancestors' borders and padding (see
        text_box). The window's own controls, in a fixed layout with none,
        are in their place either way."""
        box = node.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        return box.x, box.y, box.width, box.height

    def text_box(self, row):
        """A list row's text in the window (its line widget, which fills the
        row's padding): x, y, width and height in GTK's pixels.

        GTK 4.8's AT-SPI gives the line's own box in its place. GTK 4.18's
        (GtkAccessible's bounds, which came in 4.10) gives each node's
        border box at the place it has in its parent's content box, added
        to the parent's border box: the list is placed on the pane's frame, and the
        line on the row's padding. Both are put back: the frame is as thick
        as the room the pane leaves above the list (the scroll bar takes
        room at the list's right), the row's padding the room the row
        leaves around its line."""
        line = self.extents(next(iter(row)))
        if (Gtk.get_major_version(), Gtk.get_minor_version()) < (4, 10):
            return line
        list_node = row.parent
        pane, listed, row_box = (self.extents(n) for n in (list_node.parent, list_node, row))
        frame = (pane[3] - listed[3]) // 2
        padding_x, padding_y = (row_box[2] - line[2]) // 2, (row_box[3] - line[3]) // 2
        return line[0] + frame + padding_x, line[1] + frame + padding_y, line[2], line[3]

    def screenshot(self, window=None):
        """The window's pixels (or another X window's, "root" the screen's):
        width, height and rows of (r, g, b)."""
        data = subprocess.run(["import", "-window", window or self.xid(), "-depth", "8", "ppm:-"],
                              capture_output=True, check=True).stdout
        fields, at = [], 0
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            if data[at:at + 1] == b"#":
                at = data.index(b"\n", at)
                continue
            end = at
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[at:end])
            at = end
        at += 1
        width, height = int(fields[1]), int(fields[2])
        pixels = data[at:]
        rows = [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
                for y in range(height)]
        return width, height, rows

    def settled_screenshot(self):
        """The window's pixels once two screenshots in a row agree: the
        window has drawn what it shows, however busy the machine is."""
        last = self.screenshot()
        for _ in range(40):
            time.sleep(0.1)
            shot = self.screenshot()
            if shot == last:
                return shot
            last = shot
        return last

    def drawn_box(self, node, pixels, scale=1):
        """The box a widget draws, found in the screenshot: its frame is the
        first dark line met going out from the edges of its AT-SPI extents
        (in GTK's pixels, `scale` screen pixels each), along the middle row
        and column. GTK 4.8 gives the content box, inside the frame; GTK
        4.18 the border box, whose own outermost pixels are the frame."""
        x, y, w, h = (v * scale for v in self.extents(node))
        background = pixels[1][1]

        def border(px, py):
            return max(abs(a - b) for a, b in zip(pixels[py][px], background)) > 25

        def outwards(start, step, at):
            for distance in range(0, 40 * scale):
                if border(*at(start + step * distance)):
                    # A line of GTK's is `scale` pixels thick: its outer edge.
                    edge = start + step * distance
                    while abs(edge - start) < distance + scale - 1 and border(*at(edge + step)):
                        edge += step
                    return edge
            return start

        middle_x, middle_y = x + w // 2, y + h // 2
        left = outwards(x, -1, lambda v: (v, middle_y))
        right = outwards(x + w - 1, 1, lambda v: (v, middle_y))
        top = outwards(y, -1, lambda v: (middle_x, v))
        bottom = outwards(y + h - 1, 1, lambda v: (middle_x, v))
        return left, top, right - left + 1, bottom - top + 1

    # --- the end ---
    def wait_for_exit(self, timeout=TIMEOUT):
        try:
            out, err = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None
        self.output = out.decode("utf-8", "replace")
        self.errors = err.decode("utf-8", "replace")
        return self.process.returncode

    def is_running(self):
        return self.process.poll() is None

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.communicate()
        if self.owns_folder:
            shutil.rmtree(self.folder, ignore_errors=True)
