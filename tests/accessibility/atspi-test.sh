#!/bin/bash
# The workstation as a screen reader sees it: the real program on a virtual display with a window
# manager, its accessibility exposed on a private session bus through the AT-SPI registry, and an
# AT-SPI client (atspi-checks.py, on the system Python with Debian's pyatspi) that reads names,
# descriptions and focus events, and drives the program by accessible actions and the keyboard.
#
#   atspi-test.sh WORKSTATION CUFORM SAMPLE_FORM
#
# Exits 77 (skipped) when a tool is missing, except under CI, which installs them all
# (scripts/install-deps) and so must run the test.
set -u
here=$(cd "$(dirname "$0")" && pwd)

# On the private session bus: a virtual display with a window manager, the accessibility bus, the
# checks, which start the workstation on the form and end it (File, Exit, Yes, or at worst a
# signal).
if [ "${1:-}" = "--in-session" ]; then
    workstation=$2 cuform=$3 work=$4
    # The server picks a free display itself, so tests running at the same time never meet.
    # -noreset: a moment with no client (a probe has left, the program is not yet connected)
    # must not start the server afresh, which drops the accessibility bus's address from the
    # root window and the connections being made.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$work/display" \
        > "$work/xvfb.log" 2>&1 &
    server=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "atspi-test: the virtual display did not start"; exit 1; }
    export DISPLAY=":$(cat "$work/display")"
    openbox --sm-disable > "$work/openbox.log" 2>&1 &
    wm=$!
    /usr/libexec/at-spi-bus-launcher --launch-immediately > "$work/bus.log" 2>&1 &
    bus=$!
    # Until the launcher owns its name, asking the session bus for it would start a second one.
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null |
            grep -q 'boolean true' && break
        sleep 0.1
    done
    # Windows are activated only once the window manager has taken the screen.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    # The checks start the workstation themselves, once they listen.
    /usr/bin/python3 "$here/atspi-checks.py" --form "$work/1234.FRM" --cuform "$cuform" \
        --log "$work/workstation.log" "$workstation" RETURN=1234 "DIR=$work"
    status=$?
    # A display lost under the program is the machine's trouble, not the program's: the caller
    # says so and runs the checks once more on a new display.
    if [ $status -ne 0 ] && { ! kill -0 "$server" 2>/dev/null ||
        grep -q "X11 connection broke" "$work/workstation.log" 2>/dev/null; }; then
        echo "atspi-test: the virtual display was lost (server $(kill -0 "$server" 2>/dev/null &&
            echo running || echo gone)); its log:"
        cat "$work/xvfb.log"
        status=75
    fi
    kill "$bus" "$wm" 2>/dev/null
    wait "$bus" "$wm" 2>/dev/null
    kill "$server" 2>/dev/null
    wait 2>/dev/null
    exit $status
fi

workstation=$1 cuform=$2 sample=$3

missing=""
for tool in Xvfb xdotool xprop dbus-run-session dbus-send openbox \
    /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd /usr/bin/python3; do
    command -v "$tool" > /dev/null 2>&1 || missing="$missing $tool"
done
/usr/bin/python3 -c 'import pyatspi' > /dev/null 2>&1 || missing="$missing python3-pyatspi"
if [ -n "$missing" ]; then
    echo "atspi-test: missing:$missing (scripts/install-deps installs them)"
    [ "${CI:-}" = true ] && exit 1
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TAXORVEX_REGISTRY=$work/registry.reg TAXORVEX_RUNTIME_DIR=$work/station

# The sample client with a V error (no first name: V301D) beside a warning (M505), a suffix, and a
# year whose return is not necessary: every combo box then holds a value that is not its caption.
cp "$sample" "$work/1234.FRM"
"$cuform" set "$work/1234.FRM" 8= 10=Junior 32=Y 40=2004 33=Overseas > /dev/null ||
    { echo "atspi-test: could not prepare the form"; exit 1; }

# The session's errors (among them the bus daemon's note that it may not raise its file limit)
# are shown only when the test fails.
run_session() {
    rm -rf "$work/display" "$work/workstation.log" "$work/station" "$work/registry.reg"
    cp "$work/prepared.FRM" "$work/1234.FRM"
    timeout 110 dbus-run-session -- "$0" --in-session "$workstation" "$cuform" "$work" \
        2> "$work/session.log"
}
cp "$work/1234.FRM" "$work/prepared.FRM"
run_session
status=$?
if [ $status -eq 75 ]; then
    echo "--- workstation output of the run that lost its display"
    cat "$work/workstation.log" 2>/dev/null
    echo "atspi-test: running the checks again on a new display"
    run_session
    status=$?
fi
if [ $status -ne 0 ]; then
    echo "--- workstation output"
    cat "$work/workstation.log" 2>/dev/null
    echo "--- session errors"
    cat "$work/session.log"
    [ $status -eq 124 ] && echo "atspi-test: timed out"
fi
exit $status
