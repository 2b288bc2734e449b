"""quillane-gtk in a desktop of its own, as a person and a screen reader
meet it: its rows, geometry, tab stops, focus and ways of closing, read
through AT-SPI and driven with real X input. Runs inside
scripts/with-desktop.sh; the programs come from the environment:
QUILLANE_GTK, QUILLANE_PLAIN (quillane), QUILLANE_PROBE (the viewer with its
result printed) and QUILLANE_INI (the shipped list)."""

import contextlib
import faulthandler
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import gi

gi.require_version("Gtk", "4.0")
from gi.repository import Gtk, Pango  # noqa: E402

from desktop_session import Window, plain_lines_of, role, run, wait_for, xdotool  # noqa: E402

GTK = os.environ["QUILLANE_GTK"]
PLAIN = os.environ["QUILLANE_PLAIN"]
PROBE = os.environ["QUILLANE_PROBE"]
SHIPPED = open(os.environ["QUILLANE_INI"], "rb").read()
SMALL = b"[Quillane]\nDesktop=0\nFonts=20\nNothing=999\nProfile=40\n"
# A row that names a folder first (the home, which is there as it is), and
# one with an error text.
PATHS = b"[Quillane]\nProfile=40\nNothing=999\n"


def mul_div(number, numerator, denominator):
    product = number * numerator
    return (product + denominator // 2) // denominator


def base_units():
    """The dialog base units of the font a new GTK window has here, measured
    afresh with Pango as Windows measures a dialog's font: both from a line
    of the 52 letters, its width and its ascent and descent."""
    window = Gtk.Window()
    letters = window.create_pango_layout("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
    width, _ = letters.get_pixel_size()
    ascent, line = letters.get_baseline(), letters.get_size()[1]
    height = (ascent + 512 >> 10) + (line - ascent + 512 >> 10)
    return (width // 26 + 1) // 2, height


def language_font_height():
    """The height (ascent and descent) of the font Pango would pick for the
    locale's language, in pixels."""
    context = Gtk.Window().get_pango_context()
    metrics = context.get_metrics(context.get_font_description(), context.get_language())
    return (metrics.get_ascent() + 512 >> 10) + (metrics.get_descent() + 512 >> 10)


def to_pixels(rect, base):
    left, top, width, height = rect
    return (mul_div(left, base[0], 4), mul_div(top, base[1], 8), mul_div(width, base[0], 4),
            mul_div(height, base[1], 8))


def ink_columns(pixels, box, background):
    """The columns of `box` (x, y, w, h) in which something is drawn."""
    x, y, w, h = box
    return [column for column in range(x, x + w)
            if any(sum(abs(a - b) for a, b in zip(pixels[row][column], background)) > 120
                   for row in range(y, y + h))]


def path_start(pixels, box):
    """Where a row's path starts, from the row's left edge: the first ink
    after a gap wider than any gap between letters, None where there is no
    such gap. `box` is the row's text in screen pixels."""
    x, y, w, h = box
    # The row's first pixels are background: the text starts a little in.
    ink = ink_columns(pixels, box, pixels[y + h // 2][x])
    gap = [b for a, b in zip(ink, ink[1:]) if b - a > 8]
    return gap[0] - x if gap else None


def screen_size():
    """The X screen's width and height in pixels."""
    dimensions = run(["xdpyinfo"]).stdout.split("dimensions:")[1].split()[0]
    return tuple(int(v) for v in dimensions.split("x"))


def work_area():
    """The work area the window manager gives: x, y, width and height, or
    None while it has set none."""
    _, equals, values = run(["xprop", "-root", "_NET_WORKAREA"]).stdout.partition("=")
    if not equals:
        return None
    return tuple(int(v) for v in values.split(",")[:4])


def make_locale(folder, name, charmap="UTF-8"):
    """A locale made for the test in `folder` (for LOCPATH), or None."""
    os.makedirs(folder, exist_ok=True)
    done = run(["localedef", "-i", name, "-f", charmap, os.path.join(folder, f"{name}.{charmap}")])
    return folder if done.returncode in (0, 1) and os.path.isdir(os.path.join(folder, f"{name}.{charmap}")) else None



def cpu_seconds(pid):
    """The user and system time that process `pid` has used so far, in ticks."""
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
    except (FileNotFoundError, ProcessLookupError, IndexError):
        return None
    return int(fields[11]) + int(fields[12])


def wait_until_idle(pid, quiet=1.5, timeout=30):
    """Waits until process `pid` has used no CPU for `quiet` seconds, or has
    ended, for at most `timeout` seconds."""
    end = time.monotonic() + timeout
    last, since = cpu_seconds(pid), time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.25)
        now = cpu_seconds(pid)
        if now is None:
            return
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return

# Every wait of these tests has its deadline, but a single AT-SPI call may
# not return: a test still running after this long prints where each of
# its threads is, and goes on until CTest's timeout ends it.
STACKS_AFTER = 300


class Desktop(unittest.TestCase):
    def setUp(self):
        faulthandler.dump_traceback_later(STACKS_AFTER)
        self.addCleanup(faulthandler.cancel_dump_traceback_later)
        self.scratch = tempfile.mkdtemp(prefix="quillane-desktop-test-")
        self.home = os.path.join(self.scratch, "home")
        os.mkdir(self.home)
        self.windows = []

    def tearDown(self):
        for window in self.windows:
            window.close()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def start(self, ini=SMALL, program=GTK, env=None):
        window = Window(program, ini, self.home, env=env,
                        folder=tempfile.mkdtemp(prefix="program-", dir=self.scratch))
        self.windows.append(window)
        self.assertIsNotNone(window.find_frame(), "no window reached AT-SPI")
        return window

    def plain_lines(self, ini):
        """What quillane writes through a pipe for `ini` and the same home."""
        folder = tempfile.mkdtemp(prefix="plain-", dir=self.scratch)
        shutil.copy(PLAIN, folder)
        if ini is not None:
            with open(os.path.join(folder, "Quillane.ini"), "wb") as out:
                out.write(ini)
        env = dict(os.environ, HOME=self.home)
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            env.pop(name, None)
        out = subprocess.run([os.path.join(folder, "quillane")], env=env, capture_output=True, check=True)
        return plain_lines_of(out.stdout)


class Rows(Desktop):
    CASES = {
        "shipped list": SHIPPED,
        "empty section": b"[Quillane]\n[Other]\nDesktop=0\n",
        "no file": None,
        "CJK key": "[Quillane]\n\u6587\u4ef6\u5939=5\n\u684c\u9762=0\n".encode(),
        "control character": b"[Quillane]\nCtl\x01Key\x1b[2J=40\n",
        "byte that isn't UTF-8": b"[Quillane]\nK\xe4se=40\nbad\xff\xfe=0\n",
        "right to left": "[Quillane]\n\u05e9\u05d5\u05dc\u05d7\u05df=0\n\u202eRLO=5\na\u2067b\u200f=40\n".encode(),
    }

    def test_rows_are_the_plain_lines(self):
        for name, ini in self.CASES.items():
            with self.subTest(name):
                expected = self.plain_lines(ini)
                window = self.start(ini)
                if expected:
                    window.wait_for_rows(expected[0])
                else:
                    # Shown, with its list, on the screen: and no rows in it.
                    self.assertTrue(wait_for(lambda: window.find("list") is not None and window.xid()))
                    time.sleep(0.3)
                rows = window.rows()
                # A list view makes rows for what is on screen: the first ones.
                self.assertTrue(rows or not expected, f"no rows of {len(expected)}")
                self.assertEqual(rows, expected[:len(rows)])
                if len(expected) > len(rows):
                    window.keys("Tab", "End")
                    tail = wait_for(lambda: window.rows()[-1:] == expected[-1:] and window.rows())
                    self.assertTrue(tail, f"End didn't reach the last line: {window.rows()[-3:]}")
                    rows = window.rows()
                    self.assertEqual(rows, expected[len(expected) - len(rows):])
                window.close()

    def test_a_latin1_systems_error_text_shows_its_characters(self):
        # The system's locale in ISO-8859-1 (de_DE, as on Debian), the
        # user's UTF-8: the row reads "ungültig", not a placeholder for the
        # byte 0xFC. /etc is the throw-away overlay of the run's private
        # mount namespace; the locale is made for the test.
        scripts = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
        if subprocess.run([os.path.join(scripts, "private-system-dirs.sh"), "--check"]).returncode != 0:
            self.skipTest("no private mount namespace whose /etc the test may change")
        locales = os.path.join(self.scratch, "locales")
        os.mkdir(locales)
        made = subprocess.run(["localedef", "-i", "de_DE", "-f", "ISO-8859-1",
                               os.path.join(locales, "de_DE.ISO-8859-1")], capture_output=True)
        if made.returncode != 0:
            self.skipTest("localedef can't make de_DE.ISO-8859-1 here")
        saved = {}
        for name in ("/etc/default/locale", "/etc/locale.conf"):
            if os.path.exists(name):
                with open(name, "rb") as old:
                    saved[name] = old.read()
                os.remove(name)
        try:
            with open("/etc/default/locale", "w") as out:
                out.write("LANG=de_DE.ISO-8859-1\n")
            window = self.start(b"[Quillane]\nNothing=999\n",
                                env={"LOCPATH": locales, "LANG": "C.UTF-8", "LC_ALL": ""})
            rows = window.wait_for_rows()
            self.assertEqual(rows, ["Nothing\tDas Argument ist ung\u00fcltig"])
        finally:
            os.remove("/etc/default/locale")
            for name, text in saved.items():
                with open(name, "wb") as out:
                    out.write(text)

    def test_thirty_thousand_lines_scroll_to_the_end(self):
        # The section holds 32767 characters: of 30,000 lines the first
        # 8191 ("a=0", a NUL each) and the cut start of the next reach the
        # list.
        ini = b"[Quillane]\n" + b"".join(b"%c=%d\n" % (97 + i % 26, i % 3) for i in range(30000))
        expected = self.plain_lines(ini)
        self.assertEqual(len(expected), 8192)
        window = self.start(ini)
        self.assertEqual(window.wait_for_rows(expected[0])[:3], expected[:3])
        window.keys("Tab", "End")
        self.assertTrue(wait_for(lambda: window.rows()[-1:] == expected[-1:]), window.rows()[-3:])
        rows = window.rows()
        self.assertEqual(rows, expected[len(expected) - len(rows):])
        selected = [n.name for n in window.row_nodes() if __import__("pyatspi").STATE_SELECTED in
                    set(n.getState().getStates())]
        self.assertEqual(selected, [expected[-1]])


class Geometry(Desktop):
    def test_window_list_and_ok_are_the_template_converted_with_the_window_font(self):
        base = base_units()
        window = self.start()
        window.wait_for_rows()
        left, top, width, height = window.geometry()
        self.assertEqual((width, height), to_pixels((0, 0, 528, 369), base)[2:], f"base units {base}")
        scrolled = window.find("scroll pane")
        ok = window.find("push button")
        _, _, pixels = window.settled_screenshot()
        list_box, ok_box = window.drawn_box(scrolled, pixels), window.drawn_box(ok, pixels)
        self.assertEqual(list_box, to_pixels((7, 7, 514, 333), base))
        self.assertEqual(ok_box, to_pixels((238, 348, 50, 14), base))
        hints = run(["xprop", "-id", window.xid(), "WM_NORMAL_HINTS"]).stdout
        self.assertIn(f"program specified minimum size: {width} by {height}", hints)
        self.assertIn(f"program specified maximum size: {width} by {height}", hints)
        print(f"\nbase units {base}; window {width}x{height} at {left},{top}; list {list_box}; OK {ok_box}",
              file=sys.stderr)

    def test_a_japanese_locale_gives_the_window_the_size_it_has_in_c(self):
        # In ja_JP Pango picks a Japanese font (VL Gothic, fonts-vlgothic)
        # for the language, whose height differs from that of the Latin
        # font the 52 letters are drawn in: the dialog units come from the
        # letters, so the window is the size it is in C.
        locales = make_locale(os.path.join(self.scratch, "locales"), "ja_JP")
        if locales is None:
            self.skipTest("localedef can't make ja_JP.UTF-8 here")
        japanese = {"LOCPATH": locales, "LANG": "ja_JP.UTF-8", "LC_ALL": "ja_JP.UTF-8"}
        measure = ("import sys; sys.path.insert(0, sys.argv[1]); import window_test as w; "
                   "print(*w.base_units(), w.language_font_height())")
        here = os.path.dirname(os.path.abspath(__file__))
        measured = {}
        for name, env in {"C.UTF-8": {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}, "ja_JP.UTF-8": japanese}.items():
            out = run(["/usr/bin/python3", "-c", measure, here], env=dict(os.environ, **env)).stdout.split()
            measured[name] = tuple(int(v) for v in out[-3:])
        if measured["ja_JP.UTF-8"][2] == measured["C.UTF-8"][2]:
            self.skipTest(f"no font for Japanese whose height differs from the Latin one's here: {measured}")
        self.assertEqual(measured["ja_JP.UTF-8"][:2], measured["C.UTF-8"][:2], measured)
        sizes = {}
        for name, env in {"C.UTF-8": {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}, "ja_JP.UTF-8": japanese}.items():
            window = self.start(env=env)
            window.wait_for_rows()
            sizes[name] = window.geometry()[2:]
            window.close()
        print(f"\nbase units, language font height {measured}; window {sizes}", file=sys.stderr)
        self.assertEqual(sizes["ja_JP.UTF-8"], sizes["C.UTF-8"])
        self.assertEqual(sizes["C.UTF-8"], to_pixels((0, 0, 528, 369), measured["C.UTF-8"][:2])[2:])

    def test_a_font_change_while_the_window_is_open_redraws_the_rows_and_keeps_the_size(self):
        # The desktop's font (XSETTINGS' Gtk/FontName) changes under the
        # open window, as when a user picks another: the rows are laid out
        # in the new font at once, and the window keeps the size and the
        # tab stops its font gave it at the start, as a dialog on Windows
        # keeps its size when the system's font changes.
        settings = subprocess.Popen([os.environ["QUILLANE_XSETTINGS_MANAGER"], "Sans 10"], stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(lambda: (settings.kill(), settings.wait(), settings.stdin.close(), settings.stdout.close()))
        self.assertEqual(settings.stdout.readline().strip(), "set")
        window = self.start()
        rows = window.wait_for_rows()
        size = window.geometry()[2:]
        self.assertEqual(size, to_pixels((0, 0, 528, 369), base_units())[2:])
        first = window.row_nodes()[0]
        height = window.text_box(first)[3]
        settings.stdin.write("Sans 20\n")
        settings.stdin.flush()
        self.assertEqual(settings.stdout.readline().strip(), "set")
        grown = wait_for(lambda: window.text_box(window.row_nodes()[0])[3] > height * 3 // 2
                         and window.text_box(window.row_nodes()[0])[3])
        self.assertTrue(grown, f"the rows are still {window.text_box(window.row_nodes()[0])[3]} pixels high, "
                               f"as at {height} in the old font")
        self.assertEqual(window.rows(), rows[:len(window.rows())])
        self.assertEqual(window.geometry()[2:], size, "the window took another size")
        print(f"\nrows {height} pixels high in Sans 10, {grown} in Sans 20; window {size}", file=sys.stderr)
        self.assertTrue(window.is_running())

    def test_centred_with_a_close_box_and_no_maximise(self):
        window = self.start()
        window.wait_for_rows()
        frame = run(["xprop", "-id", window.xid(), "_NET_FRAME_EXTENTS"]).stdout
        left_edge, right_edge, top_edge, bottom_edge = (int(v) for v in frame.split("=")[1].split(","))
        screen_width, screen_height = screen_size()
        x, y, width, height = window.geometry()
        outer = (x - left_edge, y - top_edge, width + left_edge + right_edge, height + top_edge + bottom_edge)
        self.assertLessEqual(abs(outer[0] * 2 + outer[2] - screen_width), 1, outer)
        self.assertLessEqual(abs(outer[1] * 2 + outer[3] - screen_height), 1, outer)
        motif = run(["xprop", "-id", window.xid(), "_MOTIF_WM_HINTS"]).stdout
        functions, decorations = (int(v, 16) for v in motif.split("=")[1].split(",")[1:3])
        self.assertEqual(functions, 0x04 | 0x20, "move and close only")
        self.assertEqual(decorations & (0x20 | 0x40), 0, "no minimise or maximise box asked for")
        actions = run(["xprop", "-id", window.xid(), "_NET_WM_ALLOWED_ACTIONS"]).stdout
        self.assertIn("_NET_WM_ACTION_CLOSE", actions)
        self.assertNotIn("MAXIMIZE", actions)
        self.assertNotIn("_NET_WM_ACTION_RESIZE", actions)

    # Keys of every script and direction, and the characters that steer
    # direction, at the start of a key, alone and unclosed.
    KEYS = ["A", "Wide key WWW", "iii", "\u6587\u4ef6", "Mm Mm Mm Mm",
            "\u05e9\u05d5\u05dc\u05d7\u05df",                 # Hebrew
            "\u0645\u0633\u062a\u0646\u062f\u0627\u062a",        # Arabic
            "Docs \u05de\u05e1\u05de\u05db\u05d9\u05dd 2",       # mixed
            "\u202eDesktop",                                    # an override, unclosed
            "\u05e9\u05dc\u05d5\u05dd \u2067\u05d0",             # an isolate, unclosed
            *(chr(c) + "x" for c in sorted(__import__("desktop_session").BIDI_FORMATTING))]

    def test_paths_start_at_the_first_tab_stop_on_every_row(self):
        base = base_units()
        ini = "[Quillane]\n" + "".join(k + "=40\n" for k in self.KEYS)
        window = self.start(ini.encode())
        self.assertEqual(len(window.wait_for_rows()), len(self.KEYS))
        # No row under the pointer, drawn as hovered.
        xdotool("mousemove", "0", "0")
        _, _, pixels = window.settled_screenshot()
        window.save_screenshot("rows-right-to-left-keys")
        tab = mul_div(150, base[0], 4)
        starts, paths = [], []
        for node in window.row_nodes():
            x, y, w, h = window.text_box(node)
            # The first column of ink right of the key's, the key being
            # narrower than the stop.
            start = path_start(pixels, (x, y, w, h))
            self.assertIsNotNone(start, f"no path after the key in {node.name!r}")
            starts.append(start)
            # The path drawn from the tab stop on: its columns of ink.
            background = pixels[y + h // 2][x]
            paths.append([column - x for column in ink_columns(pixels, (x + tab, y, w - tab, h), background)])
        # The text starts 2 pixels into the row, as a list box draws it, and
        # a glyph's ink may start a pixel or two after its origin.
        for start in starts:
            self.assertGreaterEqual(start, tab + 2)
            self.assertLessEqual(start, tab + 4)
        self.assertEqual(len(set(starts)), 1, starts)
        # The same path on every row, drawn the same way: never mirrored
        # (the letters' widths would put the gaps between them elsewhere).
        for key, path in zip(self.KEYS, paths):
            self.assertEqual(path, paths[0], f"the path after {key!r} is drawn otherwise")

    def test_a_line_wider_than_the_list_is_clipped_and_nothing_scrolls_sideways(self):
        import pyatspi
        window = self.start(b"[Quillane]\n" + b"W" * 400 + b"=40\nShort=40\n")
        rows = window.wait_for_rows()
        self.assertEqual(len(rows), 2)
        self.assertEqual(window.geometry()[2:], to_pixels((0, 0, 528, 369), base_units())[2:])
        bars = [n for n in __import__("desktop_session").walk(window.find("scroll pane"))
                if role(n) == "scroll bar" and pyatspi.STATE_HORIZONTAL in set(n.getState().getStates())]
        self.assertTrue(all(pyatspi.STATE_SHOWING not in set(b.getState().getStates()) for b in bars),
                        "a horizontal scroll bar shows")
        first, second = window.row_nodes()
        self.assertEqual(window.extents(first)[2], window.extents(second)[2], "the long row widened the list")
        self.assertEqual(window.extents(first)[3], window.extents(second)[3], "the long row wrapped")

    def test_twice_the_scale_is_twice_the_size(self):
        one = self.start()
        one.wait_for_rows()
        size = one.geometry()[2:]
        one.close()
        two = self.start(env={"GDK_SCALE": "2"})
        two.wait_for_rows()
        self.assertEqual(two.geometry()[2:], (size[0] * 2, size[1] * 2))


class FocusAndClosing(Desktop):
    def result_of(self, act):
        window = self.start(program=PROBE)
        window.wait_for_rows()
        act(window)
        self.assertEqual(window.wait_for_exit(), 0, "the window stayed open")
        return window.output.strip()

    def test_the_focus_starts_on_ok_and_tab_moves_between_ok_and_the_list(self):
        window = self.start()
        window.wait_for_rows()
        self.assertEqual(wait_for(lambda: role(window.focused() or window.frame) == "push button"
                                  and "push button"), "push button")
        window.keys("Tab")
        self.assertTrue(wait_for(lambda: window.focused() is not None
                                 and role(window.focused()) in ("list", "list item")),
                        window.focused() and role(window.focused()))
        window.keys("shift+Tab")
        self.assertTrue(wait_for(lambda: window.focused() is not None
                                 and role(window.focused()) == "push button"))
        # The list is one tab stop, as a list box is: never a row at a time.
        window.keys("Tab", "Down", "Tab")
        self.assertTrue(wait_for(lambda: window.focused() is not None
                                 and role(window.focused()) == "push button"),
                        "Tab in the list goes back to OK")
        window.keys("shift+Tab", "shift+Tab")
        self.assertTrue(wait_for(lambda: window.focused() is not None
                                 and role(window.focused()) == "push button"),
                        "Shift+Tab in the list goes back to OK")

    def test_each_way_of_closing_gives_its_result(self):
        def close_box(window):
            frame = run(["xprop", "-id", window.xid(), "_NET_FRAME_EXTENTS"]).stdout
            right, top = (int(v) for v in frame.split("=")[1].split(",")[1:3])
            x, y, width, _ = window.geometry()
            xdotool("mousemove", "--sync", str(x + width + right - 9), str(y - top // 2))
            xdotool("click", "1")

        def ok_action(window):
            action = window.find("push button").queryAction()
            action.doAction(0)

        def click_ok(window):
            x, y, w, h = window.extents(window.find("push button"))
            window.click(x + w // 2, y + h // 2)

        ways = {
            "Enter on OK": (lambda w: w.keys("Return"), "result=1"),
            "Enter in the list": (lambda w: w.keys("Tab", "Down", "Return"), "result=1"),
            "keypad Enter": (lambda w: w.keys("KP_Enter"), "result=1"),
            "Space on OK": (lambda w: w.keys("space"), "result=1"),
            "a click on OK": (click_ok, "result=1"),
            "OK's action": (ok_action, "result=1"),
            "Escape": (lambda w: w.keys("Escape"), "result=0"),
            "Escape in the list": (lambda w: w.keys("Tab", "Escape"), "result=0"),
            "Alt+F4": (lambda w: w.keys("alt+F4"), "result=0"),
            "the close box": (close_box, "result=0"),
        }
        for name, (act, expected) in ways.items():
            with self.subTest(name):
                self.assertEqual(self.result_of(act), expected)

    def test_the_program_exits_with_zero_however_it_closes(self):
        for keys in (["Return"], ["Escape"], ["alt+F4"]):
            with self.subTest(keys[0]):
                window = self.start()
                window.wait_for_rows()
                window.keys(*keys)
                self.assertEqual(window.wait_for_exit(), 0)
                self.assertEqual(window.errors, "")

    def test_a_click_and_a_double_click_on_a_row_select_it_and_leave_the_window_open(self):
        import pyatspi
        for repeat in (1, 2):
            with self.subTest(f"{repeat} clicks"):
                window = self.start()
                nodes = window.wait_for_rows() and window.row_nodes()
                x, y, w, h = window.extents(nodes[2])
                window.click(x + w // 4, y + h // 2, repeat)
                self.assertTrue(wait_for(lambda: pyatspi.STATE_SELECTED in set(window.row_nodes()[2]
                                                                               .getState().getStates())))
                time.sleep(0.5)
                self.assertTrue(window.is_running(), "the window closed")
                focused = window.focused()
                self.assertIn(role(focused) if focused else None, ("list", "list item"))
                selected = [n.name for n in window.row_nodes()
                            if pyatspi.STATE_SELECTED in set(n.getState().getStates())]
                self.assertEqual(selected, [window.row_nodes()[2].name])
                window.close()


class Screens(Desktop):
    """The window on the screen of $QUILLANE_XVFB_SCREEN, at one and two
    times the scale: inside the work area, as large as fits, OK whole."""

    def check_fits(self, scale, label="whole", base=None):
        base = base or base_units()
        template = {name: tuple(v * scale for v in to_pixels(rect, base)) for name, rect in
                    {"client": (0, 0, 528, 369), "list": (7, 7, 514, 333), "ok": (238, 348, 50, 14)}.items()}
        tab = mul_div(150, base[0], 4) * scale
        window = self.start(SMALL, env={"GDK_SCALE": str(scale)})
        window.wait_for_rows()
        x, y, width, height = window.geometry()
        left_edge, right_edge, top_edge, bottom_edge = window.frame_extents()
        area = wait_for(work_area)
        self.assertIsNotNone(area, "the window manager set no _NET_WORKAREA")
        area_x, area_y, area_width, area_height = area
        outer = (x - left_edge, y - top_edge, width + left_edge + right_edge, height + top_edge + bottom_edge)
        _, _, pixels = window.settled_screenshot()
        window.save_screenshot(f"screen-{label}-{area_width}x{area_height}-scale-{scale}")
        what = f"window {width}x{height} at {x},{y}, frame {outer}, work area {work_area()}, template {template}"
        print(f"\n{what}", file=sys.stderr)
        # Inside the work area, frame and all.
        self.assertGreaterEqual(outer[0], area_x, what)
        self.assertGreaterEqual(outer[1], area_y, what)
        self.assertLessEqual(outer[0] + outer[2], area_x + area_width, what)
        self.assertLessEqual(outer[1] + outer[3], area_y + area_height, what)
        # The template's size where it fits, else the largest that does (to
        # a pixel of GTK's, `scale` pixels of the screen's).
        for size, wanted, frame, room in ((width, template["client"][2], left_edge + right_edge, area_width),
                                          (height, template["client"][3], top_edge + bottom_edge, area_height)):
            if wanted + frame <= room:
                self.assertEqual(size, wanted, what)
            else:
                self.assertGreater(size + frame, room - scale, what)

        def drawn(node):
            # AT-SPI speaks GTK's pixels; the screenshot has the screen's.
            return window.drawn_box(node, pixels, scale)

        list_box, ok_box = drawn(window.find("scroll pane")), drawn(window.find("push button"))
        t_client, t_list, t_ok = template["client"], template["list"], template["ok"]
        # The list keeps its corner and its margins; OK its size, its gap
        # below, and its place in the middle.
        self.assertEqual(list_box[:2], t_list[:2], what)
        self.assertEqual(width - list_box[0] - list_box[2], t_client[2] - t_list[0] - t_list[2], f"{list_box} {what}")
        self.assertEqual(ok_box[2:], t_ok[2:], f"{ok_box} {what}")
        self.assertEqual(height - ok_box[1] - ok_box[3], t_client[3] - t_ok[1] - t_ok[3], f"{ok_box} {what}")
        self.assertEqual(ok_box[1] - list_box[1] - list_box[3], t_ok[1] - t_list[1] - t_list[3], what)
        off_centre = abs(2 * t_ok[0] + t_ok[2] - t_client[2])
        self.assertLessEqual(abs(2 * ok_box[0] + ok_box[2] - width), off_centre + scale, f"{ok_box} {what}")
        # The tab stop where it was.
        row = window.row_nodes()[0]
        rx, ry, rw, rh = (v * scale for v in window.text_box(row))
        start = path_start(pixels, (rx, ry, rw, rh))
        self.assertIsNotNone(start)
        self.assertGreaterEqual(start, tab + 2 * scale)
        self.assertLessEqual(start, tab + 4 * scale)
        window.close()

    def test_at_the_screen_scale(self):
        self.check_fits(1)

    def test_at_twice_the_scale(self):
        self.check_fits(2)

    def test_at_twice_the_resolution(self):
        # Xft.dpi: 192, as xrdb sets it: fonts twice as large, and with them
        # the template, measured afresh by a process that starts after it.
        run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", "Xft.dpi:\t192\n"])
        try:
            measured = run(["/usr/bin/python3", "-c", "import sys; sys.path.insert(0, sys.argv[1]); "
                            "import window_test; print(*window_test.base_units())",
                            os.path.dirname(os.path.abspath(__file__))]).stdout.split()
            base = tuple(int(v) for v in measured[-2:])
            self.assertGreater(base[1], base_units()[1], "Xft.dpi made no larger font")
            self.check_fits(1, "dpi-192", base)
        finally:
            run(["xprop", "-root", "-remove", "RESOURCE_MANAGER"])

    @contextlib.contextmanager
    def panels(self, top, bottom):
        # A window that says it takes `top` pixels of the screen at the top
        # and `bottom` at the bottom, as panels do; the work area is what
        # they leave.
        screen_width, screen_height = screen_size()
        panel = subprocess.Popen(["xmessage", "-geometry", "200x30+0+0", "panel"], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            ids = wait_for(lambda: xdotool("search", "--onlyvisible", "--class", "xmessage").split())
            self.assertTrue(ids, "no panel window")
            run(["xprop", "-id", ids[0], "-f", "_NET_WM_STRUT_PARTIAL", "32c", "-set", "_NET_WM_STRUT_PARTIAL",
                 f"0,0,{top},{bottom},0,0,0,0,0,{screen_width - 1},0,{screen_width - 1}"])
            left = (0, top, screen_width, screen_height - top - bottom)
            self.assertTrue(wait_for(lambda: work_area() == left), work_area())
            yield
        finally:
            panel.kill()
            panel.wait()

    def test_inside_the_work_area_that_panels_leave(self):
        # Panels that take all but 480 pixels of the screen's height, a
        # quarter of that at the top and the rest at the bottom (a window
        # manager gives no edge more than half the screen): the work area's
        # middle isn't the screen's.
        screen_height = screen_size()[1]
        top = (screen_height - 480) // 4
        with self.panels(top, screen_height - 480 - top):
            self.check_fits(1, "panels")

    def test_a_work_area_shorter_than_the_smallest_window(self):
        # Panels that leave 40 pixels of the screen's height: less than OK
        # and its margins. The window is then the smallest it can be (the
        # list with no height, OK whole below it), the template's width,
        # and its frame's top is at the work area's top: the rest of it
        # runs below, off the work area, rather than its caption above.
        screen_width, screen_height = screen_size()
        # (A window manager gives no edge more than half the screen.)
        top = (screen_height - 40) // 2
        with self.panels(top, screen_height - 40 - top):
            base = base_units()
            client, list_rect, ok = (to_pixels(r, base) for r in
                                     ((0, 0, 528, 369), (7, 7, 514, 333), (238, 348, 50, 14)))
            window = self.start(SMALL)
            window.wait_for_rows()
            x, y, width, height = window.geometry()
            left_edge, right_edge, top_edge, bottom_edge = window.frame_extents()
            what = f"window {width}x{height} at {x},{y}, frame top {top_edge}, work area {work_area()}"
            print(f"\n{what}", file=sys.stderr)
            self.assertEqual(height, client[3] - list_rect[3], what)
            if client[2] + left_edge + right_edge <= screen_width:
                self.assertEqual(width, client[2], what)
            else:
                self.assertGreater(width + left_edge + right_edge, screen_width - 1, what)
            self.assertEqual(y - top_edge, top, what)
            self.assertLessEqual(abs(2 * (x - left_edge) + width + left_edge + right_edge - screen_width), 1, what)
            # OK inside the window, below the list's top margin (AT-SPI's
            # box of it: the content box or the border box, by GTK's version).
            _, ok_y, _, ok_height = window.extents(window.find("push button"))
            self.assertGreaterEqual(ok_y, list_rect[1], what)
            self.assertLessEqual(ok_y + ok_height, height, what)
            window.keys("Return")
            self.assertEqual(window.wait_for_exit(), 0)


class RightToLeft(Desktop):
    def test_a_right_to_left_locale_lays_the_window_out_as_any_other(self):
        locales = make_locale(os.path.join(self.scratch, "locales"), "he_IL")
        if locales is None:
            self.skipTest("localedef can't make he_IL.UTF-8 here (Debian's locales package has its sources)")
        hebrew = {"LOCPATH": locales, "LANG": "he_IL.UTF-8", "LC_ALL": "he_IL.UTF-8"}
        # GTK itself goes right to left in that locale.
        direction = run(["/usr/bin/python3", "-c", "import gi; gi.require_version('Gtk', '4.0'); "
                         "from gi.repository import Gtk; print(Gtk.Widget.get_default_direction())"],
                        env=dict(os.environ, **hebrew)).stdout
        self.assertIn("RTL", direction, "GTK doesn't lay out right to left in he_IL.UTF-8 here")
        ini = b"[Quillane]\n" + b"".join(b"Line%d=40\n" % i for i in range(60))
        shots = {}
        for name, env in {"C.UTF-8": {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}, "he_IL.UTF-8": hebrew}.items():
            window = self.start(ini, env=env)
            window.wait_for_rows()
            xdotool("mousemove", "0", "0")
            bar = next(n for n in __import__("desktop_session").walk(window.find("scroll pane"))
                       if n.getRoleName() == "scroll bar"
                       and __import__("pyatspi").STATE_VERTICAL in set(n.getState().getStates()))
            pane = window.extents(window.find("scroll pane"))
            bar_box = window.extents(bar)
            self.assertGreater(bar_box[0], pane[0] + pane[2] // 2, f"the scroll bar is at the list's left in {name}")
            shots[name] = window.settled_screenshot()
            window.save_screenshot(f"locale-{name}")
            window.close()
        self.assertEqual(shots["he_IL.UTF-8"][:2], shots["C.UTF-8"][:2])
        self.assertTrue(shots["he_IL.UTF-8"][2] == shots["C.UTF-8"][2], "the window differs in he_IL.UTF-8")


class Readers(Desktop):
    def test_the_list_is_named_by_the_caption_and_every_row_is_selectable(self):
        import pyatspi
        window = self.start()
        rows = window.wait_for_rows()
        self.assertEqual(window.find("list").name, "Quillane Viewer")

        def row_states():
            return [(pyatspi.STATE_SELECTABLE in states(n), pyatspi.STATE_SELECTED in states(n))
                    for n in window.row_nodes()]

        self.assertEqual(row_states(), [(True, False)] * len(rows), "before any selection")
        window.keys("Tab")
        for down in range(1, len(rows) + 1):
            window.keys("Down")
            chosen = [False] * len(rows)
            chosen[min(down, len(rows)) - 1] = True
            expected = [(True, c) for c in chosen]
            self.assertEqual(wait_for(lambda: row_states() == expected and expected) or row_states(), expected,
                             f"after Tab and {down} Down")


def states(node):
    return set(node.getState().getStates())


class ScreenReader(Desktop):
    def test_orca_speaks_the_lists_name_and_each_row_the_selection_reaches(self):
        if shutil.which("orca") is None:
            self.skipTest("orca is not installed")
        window = self.start()
        rows = window.wait_for_rows()
        window.activate()
        log, prefs = os.path.join(self.scratch, "orca.log"), os.path.join(self.scratch, "orca-prefs")
        os.mkdir(prefs)
        # No speech or braille device: what it would say goes to the log.
        orca = subprocess.Popen(["orca", "-d", "speech", "-d", "braille", "--debug-file", log, "-u", prefs],
                                env=dict(os.environ, HOME=self.home), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

        def logged():
            try:
                with open(log, encoding="utf-8", errors="replace") as text:
                    return text.read().splitlines()
            except FileNotFoundError:
                return []

        def spoken():
            # SPEECH OUTPUT: 'OK push button.'{'established': False}
            return [m.group(1) for m in (re.search(r"SPEECH OUTPUT: '(.*)' ?\{", line) for line in logged()) if m]
        try:
            # Orca writes its log in blocks: once it has begun to say what
            # has the focus, it is running.
            if not wait_for(lambda: any("SPEECH GENERATOR" in line for line in logged()), timeout=30):
                self.skipTest("orca didn't start here")
            time.sleep(2)
            window.keys("Tab")
            for _ in rows[:3]:
                time.sleep(0.5)
                window.keys("Down")
            # Its log shows nothing until it ends, so what it has still to
            # say can't be waited for: wait instead until it has had no work
            # for a while, however long a loaded machine makes it take.
            wait_until_idle(orca.pid)
        finally:
            # It writes the rest as it ends.
            orca.terminate()
            try:
                orca.wait(timeout=10)
            except subprocess.TimeoutExpired:
                orca.kill()
                orca.wait()
        said = spoken()
        print(f"\norca said: {said}", file=sys.stderr)
        # Orca 43 says "tab ", "Quillane Viewer." and "List with 4 items."
        # apart; Orca 48 says "tab" and "Quillane Viewer List with 4 items"
        # as one: each utterance is compared without its blanks and its
        # closing full stop.
        plain = [text.strip().rstrip(".").strip() for text in said]
        self.assertIn("tab", plain)
        after_tab = plain[plain.index("tab"):]
        named = [i for i, text in enumerate(after_tab) if text.startswith("Quillane Viewer")]
        self.assertTrue(named, f"the list's name after Tab: {after_tab}")
        at = named[0]
        for row in rows[:3]:
            self.assertIn(row, after_tab[at:], f"{row!r} as the selection reached it")
            at = after_tab.index(row, at)
        self.assertFalse(any("GtkListView" in text for text in said), said)


class Copying(Desktop):
    def clipboard(self):
        return run(["xclip", "-o", "-selection", "clipboard"]).stdout

    def clipboard_bytes(self, target):
        """The clipboard in the form `target`, as bytes; None where its owner has none."""
        done = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", target], capture_output=True,
                              timeout=60)
        return done.stdout if done.returncode == 0 else None

    def put_on_clipboard(self, text):
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=text, text=True, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def needs(self, *tools):
        for tool in tools:
            if shutil.which(tool) is None:
                self.skipTest(f"{tool} is not installed")

    def start_clipboard_manager(self, *options):
        """The tests' own clipboard manager (clipboard_manager.cpp), once it owns CLIPBOARD_MANAGER."""
        manager = subprocess.Popen([os.environ["QUILLANE_CLIPBOARD_MANAGER"], *options], stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(lambda: (manager.kill(), manager.wait(), manager.stdout.close()))
        self.assertEqual(manager.stdout.readline().strip(), "ready")
        return manager

    def user_dirs(self, **dirs):
        """~/.config/user-dirs.dirs naming `dirs` (bytes, below the home),
        each made; the paths as the list gives them."""
        config = os.path.join(self.home, ".config")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "user-dirs.dirs"), "wb") as out:
            for name, below in dirs.items():
                out.write(b'XDG_%s_DIR="$HOME/%s"\n' % (name.encode(), below))
        paths = {}
        for name, below in dirs.items():
            paths[name] = os.fsencode(self.home) + b"/" + below
            os.makedirs(paths[name], exist_ok=True)
        return paths

    def test_ctrl_c_copies_under_a_cyrillic_layout(self):
        # The Russian layout first and the US one second, as a Russian
        # user has them: the key marked C (keycode 54) gives Cyrillic es,
        # and with Ctrl it copies, as GTK's own shortcuts take it.
        self.needs("xclip", "setxkbmap")
        before = run(["setxkbmap", "-query"]).stdout
        layout = re.search(r"^layout:\s*(\S+)", before, re.M)
        switched = run(["setxkbmap", "-layout", "ru,us"])
        if switched.returncode != 0:
            self.skipTest(f"setxkbmap can't switch to ru,us here: {switched.stderr.strip()}")
        self.addCleanup(run, ["setxkbmap", "-layout", layout.group(1) if layout else "us"])
        self.assertIn("ru,us", run(["setxkbmap", "-query"]).stdout)
        window = self.start(PATHS)
        rows = window.wait_for_rows()
        self.put_on_clipboard("before")
        window.keys("Tab", "Down", "ctrl+54")
        expected = rows[0].rsplit("\t", 1)[1]
        self.assertTrue(expected.startswith("/"), rows)
        self.assertEqual(wait_for(lambda: self.clipboard() == expected and expected) or self.clipboard(), expected)
        # Keycode 54 alone is a Cyrillic letter, which a list ignores:
        # nothing changes, and the window stays.
        window.keys("Down", "54")
        time.sleep(0.3)
        self.assertEqual(self.clipboard(), expected)
        self.assertTrue(window.is_running())

    def test_the_copied_path_stays_after_the_window_closes(self):
        # A clipboard manager takes the text as the program ends; every
        # way of closing hands it over.
        self.needs("xclip")
        for name, close in {"OK": ("Return",), "Escape": ("Escape",), "Alt+F4": ("alt+F4",)}.items():
            with self.subTest(name):
                manager = self.start_clipboard_manager()
                window = self.start(PATHS)
                rows = window.wait_for_rows()
                expected = rows[0].rsplit("\t", 1)[1]
                self.assertTrue(expected.startswith("/"), rows)
                window.keys("Tab", "Down", "ctrl+c")
                self.assertTrue(wait_for(lambda: self.clipboard() == expected), self.clipboard())
                window.keys(*close)
                self.assertEqual(window.wait_for_exit(), 0)
                self.assertEqual(self.clipboard(), expected, "once the window has gone")
                manager.kill()
                manager.wait()

    def test_a_clipboard_manager_that_never_answers_keeps_the_program_a_moment_only(self):
        self.needs("xclip")
        self.start_clipboard_manager("--silent")
        window = self.start()
        window.wait_for_rows()
        window.keys("Tab", "Down", "ctrl+c")
        time.sleep(0.3)
        started = time.monotonic()
        window.keys("Return")
        self.assertEqual(window.wait_for_exit(timeout=10), 0, "the program waited for the manager for ever")
        print(f"\nended {time.monotonic() - started:.1f} s after Enter", file=sys.stderr)

    def test_ctrl_c_copies_the_path_itself_not_the_placeholders_it_is_shown_with(self):
        # A folder whose name isn't UTF-8, and one whose name holds the
        # characters that turn text around: the rows show placeholders,
        # the clipboard gets the folder.
        self.needs("xclip")
        paths = self.user_dirs(DESKTOP=b"bad\xff\xfe-name", DOCUMENTS="a\u202eb\u2069c".encode())
        window = self.start(b"[Quillane]\nDesktop=0\nPersonal=5\n")
        rows = window.wait_for_rows()
        self.assertEqual(rows, [f"Desktop\t{self.home}/bad\ufffd\ufffd-name",
                                f"Personal\t{self.home}/a\ufffdb\ufffdc"])
        window.keys("Tab", "Down", "ctrl+c")
        uri = b"file://" + __import__("urllib.parse").parse.quote_from_bytes(paths["DESKTOP"]).encode() + b"\r\n"
        self.assertEqual(wait_for(lambda: self.clipboard_bytes("text/uri-list")), uri)
        self.assertEqual(self.clipboard_bytes("UTF8_STRING"), rows[0].rsplit("\t", 1)[1].encode())
        window.keys("Down", "ctrl+c")
        self.assertEqual(wait_for(lambda: self.clipboard_bytes("UTF8_STRING") == paths["DOCUMENTS"]
                                  and paths["DOCUMENTS"]) or self.clipboard_bytes("UTF8_STRING"), paths["DOCUMENTS"])
        self.assertIsNone(self.clipboard_bytes("text/uri-list"), "a path that is text is only text")

    def test_ctrl_c_copies_the_selected_lines_path(self):
        if shutil.which("xclip") is None:
            self.skipTest("xclip is not installed")
        window = self.start()
        rows = window.wait_for_rows()
        # Something else on the clipboard first; with no line selected,
        # Ctrl+C leaves it there.
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], input="before", text=True, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window.keys("ctrl+c")
        time.sleep(0.3)
        self.assertEqual(self.clipboard(), "before", "Ctrl+C on OK with no line selected")
        window.keys("Tab", "ctrl+c")
        time.sleep(0.3)
        self.assertEqual(self.clipboard(), "before", "Ctrl+C in the list with no line selected")
        for down, row in enumerate(rows, 1):
            with self.subTest(row):
                window.keys("Down", "ctrl+c")
                expected = row.rsplit("\t", 1)[1]
                self.assertEqual(wait_for(lambda: self.clipboard() == expected and expected) or self.clipboard(),
                                 expected)
        # From OK too, with the line still selected; and the window stays.
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], input="before", text=True, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window.keys("Tab", "ctrl+c")
        expected = rows[-1].rsplit("\t", 1)[1]
        self.assertEqual(wait_for(lambda: self.clipboard() == expected and expected) or self.clipboard(), expected,
                         "Ctrl+C on OK")
        self.assertTrue(window.is_running())
        window.keys("Return")
        self.assertEqual(window.wait_for_exit(), 0)


class NoDisplay(Desktop):
    def test_without_a_display_it_writes_the_plain_lines(self):
        expected = self.plain_lines(SMALL)
        for name, env in {"none": {"DISPLAY": "", "WAYLAND_DISPLAY": ""},
                          "unopenable": {"DISPLAY": ":4242", "WAYLAND_DISPLAY": ""}}.items():
            with self.subTest(name):
                folder = tempfile.mkdtemp(prefix="nodisplay-", dir=self.scratch)
                shutil.copy(GTK, folder)
                with open(os.path.join(folder, "Quillane.ini"), "wb") as out:
                    out.write(SMALL)
                run_env = dict(os.environ, HOME=self.home, **env)
                for variable in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
                    run_env.pop(variable, None)
                done = subprocess.run([os.path.join(folder, "quillane-gtk")], env=run_env,
                                      capture_output=True, timeout=20)
                self.assertEqual(done.returncode, 0)
                self.assertEqual(plain_lines_of(done.stdout), expected)
                self.assertEqual(done.stderr, b"", "no toolkit warning")


class Wayland(Desktop):
    def start_weston(self, name, *options):
        """Weston with no panel on a socket of the test's own: the process and the socket's name."""
        config = os.path.join(self.scratch, "weston.ini")
        with open(config, "w") as out:
            out.write("[shell]\npanel-position=none\n")
        socket = f"wayland-quillane-{name}-{os.getpid()}"
        weston = subprocess.Popen(["weston", f"--socket={socket}", "--idle-time=0", *options, f"--config={config}"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return weston, socket

    def test_under_weston_at_twice_the_scale_the_window_fits_the_output(self):
        # A 1920 by 1200 output at scale 2: weston's headless output takes
        # its size in GTK's pixels, 960 by 600, less than the template's
        # window; no panel takes any of it.
        weston, socket = self.start_weston("scale", "--backend=headless-backend.so", "--width=960", "--height=600",
                                           "--scale=2")
        try:
            runtime = os.environ.get("XDG_RUNTIME_DIR", "")
            if not wait_for(lambda: os.path.exists(os.path.join(runtime, socket)), timeout=10):
                self.skipTest("weston's headless backend didn't start here")
            window = self.start(program=PROBE, env={"GDK_BACKEND": "wayland", "WAYLAND_DISPLAY": socket,
                                                    "DISPLAY": ""})
            window.wait_for_rows()
            list_pane, ok = window.find("scroll pane"), window.find("push button")
            _, _, width, height = window.extents(window.frame)
            _, _, pane_width, pane_height = window.extents(list_pane)
            ok_x, ok_y, ok_width, ok_height = window.extents(ok)
            what = f"window {width}x{height}, list {window.extents(list_pane)}, OK {window.extents(ok)}"
            print(f"\n{what}", file=sys.stderr)
            self.assertLessEqual(width, 960, what)
            self.assertLessEqual(height, 600, what)
            # The largest that fits: all the height, OK whole at the bottom.
            self.assertGreaterEqual(height, 600 - 2, what)
            self.assertLessEqual(ok_y + ok_height, height, what)
            # OK below the list, in the middle (GTK's fonts under Wayland
            # aren't those of this X display: the sizes are the window's own).
            list_x, list_y, _, _ = window.extents(list_pane)
            self.assertLess(list_y + pane_height, ok_y, what)
            self.assertLessEqual(abs(2 * ok_x + ok_width - (2 * list_x + pane_width)), 4, what)
            window.find("push button").queryAction().doAction(0)
            self.assertEqual(window.wait_for_exit(), 0)
        finally:
            weston.terminate()
            weston.wait()

    def test_under_weston_ctrl_c_puts_the_selected_path_on_the_clipboard(self):
        # Weston in a window of this X display (its X11 backend) passes the
        # keys typed into that window to the focused client; the clipboard
        # is read by a Wayland client of the test's own.
        weston, socket = self.start_weston("keys", "--backend=x11-backend.so", "--width=1100", "--height=800")
        wayland = {"GDK_BACKEND": "wayland", "WAYLAND_DISPLAY": socket, "DISPLAY": ""}
        reader = os.path.join(os.path.dirname(os.path.abspath(__file__)), "read_clipboard.py")

        def clipboard():
            done = subprocess.run(["/usr/bin/python3", reader], env=dict(os.environ, **wayland),
                                  capture_output=True, text=True, timeout=30)
            return done.stdout if done.returncode == 0 else None

        try:
            runtime = os.environ.get("XDG_RUNTIME_DIR", "")
            if not wait_for(lambda: os.path.exists(os.path.join(runtime, socket)), timeout=10):
                self.skipTest("weston's X11 backend didn't start here")
            output = wait_for(lambda: xdotool("search", "--class", "weston").split())
            self.assertTrue(output, "no window of weston's on the X display")
            window = self.start(env=wayland)
            rows = window.wait_for_rows()

            def keys(*names):
                # The reader took the focus: weston's window switcher gives
                # it back to the one window left.
                xdotool("windowactivate", "--sync", output[0])
                xdotool("key", "--clearmodifiers", "super+Tab")
                time.sleep(0.3)
                xdotool("key", "--clearmodifiers", "--delay", "60", *names)
                time.sleep(0.3)

            keys("ctrl+c")
            self.assertIsNone(clipboard(), "Ctrl+C with no line selected")
            keys("Tab", "Down", "ctrl+c")
            self.assertEqual(clipboard(), rows[0].rsplit("\t", 1)[1])
            keys("Down", "ctrl+c")
            self.assertEqual(clipboard(), rows[1].rsplit("\t", 1)[1])
            self.assertTrue(window.is_running())
        finally:
            weston.terminate()
            weston.wait()

    def test_under_weston_the_rows_read_and_ok_presses(self):
        socket = f"wayland-quillane-{os.getpid()}"
        weston = subprocess.Popen(["weston", "--backend=headless-backend.so", f"--socket={socket}",
                                   "--idle-time=0"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            runtime = os.environ.get("XDG_RUNTIME_DIR", "")
            if not wait_for(lambda: os.path.exists(os.path.join(runtime, socket)), timeout=10):
                self.skipTest("weston's headless backend didn't start here")
            expected = self.plain_lines(SMALL)
            window = self.start(program=PROBE, env={"GDK_BACKEND": "wayland", "WAYLAND_DISPLAY": socket,
                                                    "DISPLAY": ""})
            self.assertEqual(window.wait_for_rows(expected[0]), expected)
            window.find("push button").queryAction().doAction(0)
            self.assertEqual(window.wait_for_exit(), 0)
            self.assertEqual(window.output.strip(), "result=1")
        finally:
            weston.terminate()
            weston.wait()


if __name__ == "__main__":
    unittest.main(verbosity=2)
