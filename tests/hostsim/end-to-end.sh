#!/bin/bash
# The substitute host starts the real workstation on a virtual display; the user's close is
# played with xdotool (File, Exit, then Yes to "Save changes?"). Checks both messages the host
# logged and the ELS file written after the workstation ended.
#
#   end-to-end.sh HOST WORKSTATION LIBRARY SAMPLE_FORM
set -u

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
[ $status -eq 0 ] || fail "the host ended with status $status"
echo "end-to-end: passed"
