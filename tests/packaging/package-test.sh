#!/bin/bash
# Builds the Debian package of this build, checks what it declares and what it holds, unpacks it
# into a scratch root as dpkg would install it (no root needed) and uses it from there the way
# its users do: cuform prints through cuform-print, orvex-central finds the library and the
# workstation, the workstation shows its help, and hosts are built against the library with
# pkg-config and with find_package.
#
#   package-test.sh CPACK_CONFIG SOURCE_DIR LIBDIR CONFIG VERSION CMAKE_GENERATOR C_COMPILER
#
# LIBDIR is the library folder under the prefix, CONFIG the build type in lower case.
set -u

# Clicks of a user on the virtual display: the host starts the workstation read-only (so closing
# asks nothing), F1 asks for help, then File, Exit. Writes "help window" or "no help window" to
# RESULT.
if [ "${1:-}" = "--on-display" ]; then
    result=$2 host=$3
    shift 3
    "$host" "$@" &
    running=$!
    find_window() { # title-regex tenths-of-a-second
        for _ in $(seq "$2"); do
            xdotool search --name "$1" 2>/dev/null | head -n 1 | grep . && return
            sleep 0.1
        done
    }
    window=$(find_window "^Tax Orvex 2004 \(CU\)" 150)
    if [ -n "$window" ]; then
        sleep 0.5
        timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
        # A key pressed before the window takes input is lost; it is pressed again.
        help=""
        for _ in 1 2 3; do
            xdotool key F1
            help=$(find_window "^Tax Orvex 2004 CU Help" 50)
            [ -n "$help" ] && break
        done
        if [ -n "$help" ]; then
            echo "help window" > "$result"
        else
            echo "no help window" > "$result"
            xdotool key Return # the message that the help file cannot be read
        fi
        timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
        xdotool key --clearmodifiers alt+f
        sleep 0.3
        xdotool key x
    fi
    wait $running
    exit $?
fi

cpack_config=$1 source=$2 libdir=$3 config=$4 version=$5 generator=$6 cc=$7
here=$(dirname "$(readlink -f "$0")")
sample=$source/examples/client-individual.FRM
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package-test: $*"; exit 1; }
# Runs a step with its output in $work/step.log; on failure shows the output and stops.
step() { # what command...
    local what=$1
    shift
    "$@" > "$work/step.log" 2>&1 || { cat "$work/step.log"; fail "$what failed"; }
}
said() { # text what
    grep -q -- "$1" "$work/step.log" || { cat "$work/step.log"; fail "$2"; }
}

# The package and its control fields.
step cpack cpack --config "$cpack_config" -B "$work/out"
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "cpack made no single .deb: ${debs[*]}"
fi
deb=${debs[0]}
[ "$(dpkg-deb --field "$deb" Package)" = tx2004cu ] || fail "the package is not named tx2004cu"
[ "$(dpkg-deb --field "$deb" Version)" = "$version-1" ] ||
    fail "the package's version is not $version-1: $(dpkg-deb --field "$deb" Version)"
# What the programs link to, found by dpkg-shlibdeps, and the fonts of the printed form.
depends=$(dpkg-deb --field "$deb" Depends)
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 \
    fonts-liberation; do
    tr ',' '\n' <<< "$depends" | awk '{ print $1 }' | grep -Fxq "$package" ||
        fail "Depends lacks $package: $depends"
done

# Exactly the files of the installed layout, with their modes and link targets: a test, demo or
# benchmark program in the package, or a file of the layout missing, shows in the difference.
dpkg-deb --contents "$deb" |
    awk '$1 !~ /^d/ { line = $1; for (i = 6; i <= NF; i++) line = line " " $i; print line }' |
    sort > "$work/contents"
grep -v '^#' "$here/contents.txt" | sed -e "s|@LIBDIR@|$libdir|g" -e "s|@CONFIG@|$config|g" |
    sort > "$work/expected"
diff -u "$work/expected" "$work/contents" ||
    fail "the package's files are not the expected ones (-: missing, +: unexpected)"

root=$work/root
step "dpkg-deb -x" dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin lib=$root/usr/$libdir
data=$work/data
mkdir "$data"
cp "$sample" "$data/1234.FRM"
export TAXORVEX_REGISTRY=$work/registry.reg TAXORVEX_RUNTIME_DIR=$work/station

# cuform finds cuform-print beside itself and prints.
step "cuform print --help" "$bin/cuform" print --help
said "Usage: cuform-print" "cuform print --help did not show cuform-print's help"
step "cuform print" "$bin/cuform" print --pdf "$work/client.pdf" "$data/1234.FRM"
[ "$(head -c 5 "$work/client.pdf")" = "%PDF-" ] || fail "cuform print wrote no PDF"

# The substitute host finds the library beside it, as the build tree has it.
step "orvex-central --no-workstation" \
    "$bin/orvex-central" --client 1234 --dir "$data" --no-workstation
said "ELS file written" "orvex-central wrote no ELS file"

# The workstation finds its help file, started as orvex-central starts it by default and by its
# link in bin, as another host would.
for workstation in "" "$bin/TX2004CU"; do
    args=(--client 1234 --dir "$data" --readonly ${workstation:+--workstation "$workstation"})
    # Off the offscreen platform, if the caller chose it, or xdotool would see no window.
    step "the workstation ${workstation:-of orvex-central}" timeout 120 env -u QT_QPA_PLATFORM \
        xvfb-run -a -s "-screen 0 1024x768x24" \
        "$0" --on-display "$work/help" "$bin/orvex-central" "${args[@]}"
    said "module start from workstation window" \
        "the workstation ${workstation:-of orvex-central} did not start"
    [ "$(cat "$work/help" 2>/dev/null)" = "help window" ] ||
        fail "the workstation ${workstation:-of orvex-central} did not show its help"
    rm -f "$work/help"
done

# Hosts built with pkg-config, away from the source tree so that only the installed header can
# be found: examples/host.c, which loads the library, and one linked to it.
mkdir "$work/host"
cp "$source/examples/host.c" "$here/consumer/consumer.c" "$sample" "$work/host/"
flags=$(PKG_CONFIG_LIBDIR=$lib/pkgconfig PKG_CONFIG_SYSROOT_DIR=$root pkg-config --cflags --libs \
    tx2004CU) || fail "pkg-config does not know tx2004CU"
[ "$(PKG_CONFIG_LIBDIR=$lib/pkgconfig pkg-config --modversion tx2004CU)" = "$version" ] ||
    fail "pkg-config gives another version than $version"
# shellcheck disable=SC2086 # the flags are words
step "building examples/host.c with pkg-config" \
    "$cc" -o "$work/host/host" "$work/host/host.c" $flags -ldl
step "examples/host.c" \
    env LD_LIBRARY_PATH="$lib" "$work/host/host" libtx2004CUdll.so "$work/host/5678.FRM"
said "ELS file written" "examples/host.c built with pkg-config wrote no ELS file"
[ -s "$work/host/5678.ELS" ] || fail "the ELS file of examples/host.c is missing"
# shellcheck disable=SC2086
step "linking a host with pkg-config" "$cc" -o "$work/host/linked" "$work/host/consumer.c" $flags
step "the host linked with pkg-config" env LD_LIBRARY_PATH="$lib" "$work/host/linked" \
    "$work/host/$(basename "$sample")"
said "^Nguyen: passes validation$" "the host linked with pkg-config did not read the form"

# A host built with find_package, linked to the library.
step "configuring a project with find_package(tx2004CU)" cmake -S "$here/consumer" \
    -B "$work/consumer" -G "$generator" -DCMAKE_C_COMPILER="$cc" -DCMAKE_PREFIX_PATH="$root/usr"
said "tx2004CU $version from $root/" "find_package did not find tx2004CU $version in the package"
step "building the find_package project" cmake --build "$work/consumer"
step "the host built with find_package" \
    env LD_LIBRARY_PATH="$lib" "$work/consumer/consumer" "$work/host/$(basename "$sample")"
said "^Nguyen: passes validation$" "the host built with find_package did not read the form"

echo "package-test: $(basename "$deb") passed"
