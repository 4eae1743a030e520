#!/bin/bash
# The workstation's captions as the X server has them, which is what a window manager and a task
# bar show: exactly the caption the program sets, with nothing added. The main window reads
# "Tax Orvex 2004 (CU) - " and the form file; a message box carries the application title.
#
#   window-title.sh WORKSTATION
set -u

# On the virtual display: run the program, print the title of every window it shows, end it.
if [ "${1:-}" = "--on-display" ]; then
    shift
    QT_QPA_PLATFORM=xcb "$@" > /dev/null 2>&1 &
    program=$!
    for _ in $(seq 150); do
        [ -n "$(xdotool search --onlyvisible --pid $program 2>/dev/null)" ] && break
        sleep 0.1
    done
    sleep 0.3
    for window in $(xdotool search --onlyvisible --pid $program 2>/dev/null); do
        xprop -id "$window" -notype _NET_WM_NAME
    done
    kill $program
    exit 0
fi

workstation=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TAXORVEX_REGISTRY=$work/registry.reg TAXORVEX_RUNTIME_DIR=$work/station

titles_of() {
    timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" "$0" --on-display "$@"
}

check() { # what, got, expected
    [ "$2" = "$3" ] || { printf 'window-title: %s\n  got:      %s\n  expected: %s\n' "$1" "$2" "$3"; exit 1; }
}

check "main window" "$(titles_of "$workstation" RETURN=1234 "DIR=$work")" \
    "_NET_WM_NAME = \"Tax Orvex 2004 (CU) - $work/1234.FRM\""
# Started without a client, the program shows only its error box.
check "message box" "$(titles_of "$workstation")" '_NET_WM_NAME = "Tax Orvex 2004 (CU Form)"'
echo "window-title: passed"
