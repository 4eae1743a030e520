#!/usr/bin/env bash
# Times "cuform validate --all FOLDER" over a practice's folder of varied forms against cat over
# the same files, the two taking turns in one run so that both meet the same machine, and prints
# the median wall times and their ratio.
#
#   bench/batch-validate.sh [CUFORM [BATCH_FORMS [COUNT [ROUNDS]]]]
#
# CUFORM and BATCH_FORMS default to the release build; COUNT forms (10000) are written by
# batch_forms into a temporary folder, and each program runs ROUNDS times (7) after one warm-up
# run each, so the files are read from the page cache. JOBS, when set, is passed as -j.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cuform=${1:-$here/build/release/cli/cuform}
batch_forms=${2:-$here/build/release/bench/batch_forms}
count=${3:-10000}
rounds=${4:-7}
jobs=()
[[ -n ${JOBS:-} ]] && jobs=(-j "$JOBS")

for program in "$cuform" "$batch_forms"; do
    [[ -x $program ]] || { echo "batch-validate: $program is not built" >&2; exit 2; }
done

folder=$(mktemp -d "${TMPDIR:-/tmp}/cubatch-XXXXXX")
trap 'rm -rf "$folder"' EXIT
"$batch_forms" "$folder" "$count"
files=("$folder"/*.FRM)

# Wall time of one run in microseconds, from bash's own clock: no extra process is timed.
elapsed_us() {
    local start=${EPOCHREALTIME/./} status=0
    "$@" >/dev/null 2>&1 || status=$?
    local end=${EPOCHREALTIME/./}
    # cuform ends with 1 or 2 on this folder, as it must; anything else is a failure.
    ((status <= 2)) || { echo "batch-validate: $1 failed with status $status" >&2; exit 1; }
    echo $((end - start))
}

median() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

run_cat() { cat "${files[@]}"; }
run_cuform() { "$cuform" validate --all "${jobs[@]}" "$folder"; }

summary=$("$cuform" validate "${jobs[@]}" "$folder" 2>/dev/null | tail -n 1) || true
elapsed_us run_cat >/dev/null || exit 1
elapsed_us run_cuform >/dev/null || exit 1

cat_times=() cuform_times=()
for ((round = 0; round < rounds; ++round)); do
    time_us=$(elapsed_us run_cat) || exit 1
    cat_times+=("$time_us")
    time_us=$(elapsed_us run_cuform) || exit 1
    cuform_times+=("$time_us")
done

cat_median=$(median "${cat_times[@]}")
cuform_median=$(median "${cuform_times[@]}")
printf 'forms:        %s\n' "$summary"
printf 'processors:   %s%s\n' "$(nproc)" "${JOBS:+ (-j $JOBS)}"
printf 'cat:          %d.%03d ms median of %d (%s us)\n' $((cat_median / 1000)) $((cat_median % 1000)) "$rounds" "${cat_times[*]}"
printf 'cuform:       %d.%03d ms median of %d (%s us)\n' $((cuform_median / 1000)) $((cuform_median % 1000)) "$rounds" "${cuform_times[*]}"
awk -v a="$cuform_median" -v b="$cat_median" 'BEGIN { printf "cuform / cat: %.2f\n", (b > 0 ? a / b : 0) }'
