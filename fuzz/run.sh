#!/bin/sh
# Builds one fuzz target with clang and libFuzzer in build/fuzz and runs it on its corpus.
#
#   fuzz/run.sh TARGET [SECONDS] [libFuzzer options...]
#
# TARGET is form_file, tag_lines, valid_chars, value_escapes, settings_file or host_calls.
# New inputs go to build/fuzz/corpus/TARGET (the corpus in the repository is only read), and a
# crash is written to build/fuzz/crashes/TARGET/. To fold new finds into the repository's corpus:
#   build/fuzz/fuzz/fuzz_TARGET -merge=1 fuzz/corpus/TARGET build/fuzz/corpus/TARGET
set -eu

target=${1:?usage: fuzz/run.sh TARGET [SECONDS] [libFuzzer options...]}
seconds=${2:-60}
[ $# -ge 2 ] && shift 2 || shift $#

root=$(cd "$(dirname "$0")/.." && pwd)
build=${CU_FUZZ_BUILD_DIR:-$root/build/fuzz}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g"

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DCU_FUZZ=ON -DCU_BUILD_TESTS=OFF -DCU_BUILD_BENCH=OFF
fi
cmake --build "$build" --target "fuzz_$target"

mkdir -p "$build/corpus/$target" "$build/crashes/$target"
# The target's temporary folder goes under the build folder: libFuzzer ends without running
# the destructor that would remove it, so each run clears what the last one left.
export TMPDIR="$build/tmp/$target"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
cd "$build"
exec "$build/fuzz/fuzz_$target" \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$target/" \
    "$@" "$build/corpus/$target" "$root/fuzz/corpus/$target"
