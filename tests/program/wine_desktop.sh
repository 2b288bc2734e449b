# Sourced by the tests that type into Quillane.exe through X.
# wine_desktop: the id of the Wine desktop window that shows the program,
# once it has appeared; after ten seconds without it, what the X server
# holds on standard error, and a failure.
wine_desktop() {
    local desktop
    for _ in $(seq 100); do
        desktop=$(xdotool search --name "Wine desktop" 2>/dev/null | head -n 1 || true)
        [ -z "$desktop" ] || { echo "$desktop"; return 0; }
        sleep 0.1
    done
    echo "no Wine desktop window appeared; the X server holds:" >&2
    xwininfo -root -tree | head -n 20 >&2
    return 1
}

# wine_start EXE LOG: EXE started under Wine in the background, its pid in
# pid. Wine's output goes to LOG, a file of the test's: a process that Wine
# starts for the program (its desktop's explorer) and that outlives it would
# otherwise hold the test's output open, and CTest waits for that.
wine_start() {
    wine "$1" >"$2" 2>&1 &
    pid=$!
}
