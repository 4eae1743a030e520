#!/bin/bash
# Runs a command against a spooler of its own: a private cupsd with one PDF queue, so that tests
# print for real without touching the machine's printing system.
#
#   with-cups.sh COMMAND [ARG...]
#
# Everything lives in one temporary folder: the scheduler's configuration, spool, cache, state
# and logs, the unix socket it listens on (no network port), and the PDFs the queue writes. The
# command runs with
#   CUPS_SERVER             the scheduler's socket, which every CUPS client (lp, lpstat, Qt's
#                           print dialog, libcups) then talks to
#   CUFORM_TEST_PRINTER     the PDF queue, which is also the default printer
#   CUFORM_TEST_PDF_DIR     where that queue writes each job's PDF, named after the job's
#                           title and id: "TITLE-job_N.pdf", the title without its extension
#                           and with characters other than letters, digits, "-" and "." as
#                           "_" (a job "1234.FRM" gives "1234-job_7.pdf"); a job's PDF is
#                           complete once the job is (lpstat -W completed -o)
#   CUFORM_TEST_CUPS_DIR    the temporary folder itself (its log/ holds the scheduler's logs)
#   HOME                    an empty folder in it, so no lpoptions of the user's choose another
#                           default printer; LPDEST and PRINTER are unset for the same reason
# It may add queues of its own with lpadmin. The command's exit status is the script's. When it ends, on success, failure or a signal,
# the scheduler is stopped by its process id and the folder removed, so two runs in a row, or
# side by side, never meet.
#
# Exits 77 (skipped) when the spooler or the PDF queue's backend is not installed or cannot run
# here (it needs root, and a mount namespace: see below), except under CI, which installs them
# (scripts/install-deps) and runs as root, and so must run the tests.
set -u

queue=CuformTestPdf
backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd

cannot_run() {
    echo "with-cups: $*" >&2
    [ "${CI:-}" = true ] && exit 1
    exit 77
}

[ $# -ge 1 ] || { echo "usage: with-cups.sh COMMAND [ARG...]" >&2; exit 2; }

# The scheduler and the administration commands live in sbin, which a user's PATH may lack.
PATH=$PATH:/usr/sbin:/sbin
missing=""
for tool in cupsd lpadmin lpstat unshare mount; do
    command -v "$tool" > /dev/null 2>&1 || missing="$missing $tool"
done
[ -e "$backend" ] && [ -e "$ppd" ] || missing="$missing printer-driver-cups-pdf"
[ -z "$missing" ] || cannot_run "missing:$missing (scripts/install-deps installs them)"
# The PDF backend runs only as root (it hands each PDF to the job's owner), and the scheduler
# only runs it as root when it is root itself.
[ "$(id -u)" -eq 0 ] || cannot_run "the PDF queue needs the scheduler to run as root"

work=$(mktemp -d /tmp/cuform-cups.XXXXXX) || exit 1
# The scheduler runs filters as its unprivileged user, which must reach the spool in here.
chmod 0755 "$work"
cupsd_pid=""
command_pid=""

stop_cupsd() {
    [ -n "$cupsd_pid" ] || return
    kill -TERM "$cupsd_pid" 2> /dev/null
    # It stops its jobs' filters and backend before it exits; one that hangs is ended.
    for _ in $(seq 100); do
        kill -0 "$cupsd_pid" 2> /dev/null || break
        sleep 0.1
    done
    kill -KILL "$cupsd_pid" 2> /dev/null
    wait "$cupsd_pid" 2> /dev/null
    cupsd_pid=""
}
cleanup() {
    # A command still running (the script was interrupted) goes first: it may hold jobs.
    if [ -n "$command_pid" ] && kill -0 "$command_pid" 2> /dev/null; then
        kill -TERM "$command_pid" 2> /dev/null
        wait "$command_pid" 2> /dev/null
    fi
    stop_cupsd
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -p "$work"/{etc-cups,conf/ppd,spool/tmp,cache,state,log,pdf,pdf-spool,home}
sock=$work/cups.sock

cat > "$work/conf/cupsd.conf" << EOF
# Only this socket: nothing on the network, nothing advertised.
Listen $sock
Browsing No
BrowseLocalProtocols none
WebInterface No
LogLevel info
MaxLogSize 0
# A job ends as soon as it is done; the test reads the queue's PDF, not the spool.
PreserveJobFiles No
JobKillDelay 5
DefaultAuthType None
# Every client of this private socket may do anything, administration included, and sees every
# job's attributes (its title among them).
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
EOF

cat > "$work/conf/cups-files.conf" << EOF
ServerRoot $work/conf
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
Printcap $work/printcap
SystemGroup root
LogFileGroup root
EOF

# The PDF backend reads its settings from a fixed place, the system's /etc/cups, where its
# package's file sends every PDF to the job owner's home. The scheduler therefore runs in a
# mount namespace of its own in which /etc/cups is this folder's etc-cups: the backend it starts
# sees these settings, and the machine's /etc/cups is neither seen nor changed. The settings
# name each PDF after the job's title (not the title the PostScript carries) followed by the job
# id, so two jobs with one title keep both their PDFs; ghostscript's own temporary files stay in
# here too. The queue's driver is the one without options, as options in a driver would override
# these settings.
cat > "$work/etc-cups/cups-pdf.conf" << EOF
Out $work/pdf
AnonDirName $work/pdf
Spool $work/pdf-spool
Log $work/log
LogType 1
Grp root
TitlePref 1
Label 2
UserUMask 0022
EOF

# Started in the background of this script and kept by its process id: unshare and sh each
# exec the next program, so the id is cupsd's own.
unshare --mount --propagation private -- sh -c \
    'mount --bind "$1" /etc/cups && exec cupsd -f -c "$2" -s "$3"' sh \
    "$work/etc-cups" "$work/conf/cupsd.conf" "$work/conf/cups-files.conf" \
    > "$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!

export CUPS_SERVER=$sock
for _ in $(seq 100); do
    [ -S "$sock" ] && lpstat -r > /dev/null 2>&1 && break
    kill -0 "$cupsd_pid" 2> /dev/null || break
    sleep 0.1
done
if ! lpstat -r > /dev/null 2>&1; then
    cat "$work/log/cupsd.out" "$work/log/error_log" 2> /dev/null >&2
    cannot_run "the private scheduler did not start"
fi

# The queue hands the PDF on as PostScript; of the converters, only cairo's keeps the text's
# Unicode mapping through the round trip (the others give the PDF glyphs pdftotext cannot read
# back). A job that fails is aborted, rather than the queue stopped, so the next job still
# prints.
if ! lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" -o printer-error-policy=abort-job \
    -o pdftops-renderer-default=pdftocairo \
    > "$work/log/lpadmin.out" 2>&1 || ! lpadmin -d "$queue" >> "$work/log/lpadmin.out" 2>&1; then
    cat "$work/log/lpadmin.out" >&2
    echo "with-cups: the PDF queue could not be added" >&2
    exit 1
fi

unset LPDEST PRINTER
export CUFORM_TEST_PRINTER=$queue CUFORM_TEST_PDF_DIR=$work/pdf CUFORM_TEST_CUPS_DIR=$work
export HOME=$work/home
# In the background and waited for, so that a signal to this script is handled at once (bash
# runs a trap only after a command in the foreground has ended); its input stays this script's.
"$@" <&0 &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=""
if [ $status -ne 0 ] && [ $status -ne 77 ]; then
    echo "--- scheduler's error log (with-cups)" >&2
    tail -n 40 "$work/log/error_log" >&2 2> /dev/null
fi
exit $status
