#!/bin/bash
# The substitute host starts the real workstation on a virtual display; the user is played with
# xdotool: a value typed on each screen, then File, Exit and Yes to "Save changes?". Checks both messages the host
# logged and the ELS file written after the workstation ended.
#
#   end-to-end.sh HOST WORKSTATION LIBRARY SAMPLE_FORM
set -u

# Clicks into the box at X, Y of the window, replaces its text with TEXT and leaves it with Tab.
type_into() { # window x y text
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.3
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 30 "$4"
    xdotool key Tab
    sleep 0.3
}

# On the virtual display: run the host, play the user, wait for the host to end.
if [ "${1:-}" = "--on-display" ]; then
    host=$2 work=$3 workstation=$4 library=$5
    timeout 60 "$host" --client 1234 --dir "$work" --workstation "$workstation" \
        --library "$library" > "$work/log" 2>&1 &
    running=$!
    window=""
    for _ in $(seq 150); do
        window=$(xdotool search --name "Tax Orvex 2004 \(CU\)" 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    if [ -n "$window" ]; then
        sleep 0.5
        timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
        # Client Details: a new surname, typed over the old one, left with Tab.
        type_into "$window" 330 182 Zed
        # Action Details (Next): a second address line for income tax purposes.
        xdotool mousemove --window "$window" 674 531 click 1
        sleep 1.5 # the screen is made afresh; slower under the sanitizers
        type_into "$window" 331 307 "Level 2"
        xdotool key --clearmodifiers alt+f
        sleep 0.3
        xdotool key x
        sleep 0.5
        xdotool key Return # Yes, the default answer to "Save changes?"
    else
        echo "end-to-end: the workstation window never appeared"
    fi
    wait $running
    exit $?
fi

host=$1 workstation=$2 library=$3 sample=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TAXORVEX_REGISTRY=$work/registry.reg TAXORVEX_RUNTIME_DIR=$work/station
cp "$sample" "$work/1234.FRM"

timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" "$0" --on-display "$host" "$work" \
    "$workstation" "$library"
status=$?

cat "$work/log"
fail() { echo "end-to-end: $1"; exit 1; }
grep -q "module start from workstation window [1-9][0-9]* for client 1234" "$work/log" ||
    fail "no module start message"
grep -q "workstation closing for client 1234, form saved" "$work/log" ||
    fail "no closing message saying the form was saved"
grep -q "ELS file written" "$work/log" || fail "no ELS file written"
[ -s "$work/1234.ELS" ] || fail "the ELS file is missing"
head -c 6 "$work/1234.ELS" | grep -q "AWRCU" || fail "the ELS file does not start with ^AWRCU"
# What was typed on each screen reached the saved form, and through it the ELS file.
grep -aq "Zed" "$work/1234.ELS" || fail "the surname typed on Client Details is not in the form"
grep -aq "Level 2" "$work/1234.ELS" ||
    fail "the address line typed on Action Details is not in the form"
[ $status -eq 0 ] || fail "the host ended with status $status"
echo "end-to-end: passed"
