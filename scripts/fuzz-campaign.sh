#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A long fuzzing campaign with random seeds: every fuzzer side by side, each for the given minutes
# (default 30), at low priority. Builds the fuzzers as scripts/test.sh does, in the same build folder.
#
#   ./scripts/fuzz-campaign.sh [minutes] [fuzzer...]
#
# What a campaign finds stays outside the clone, in $QUORVEL_FUZZ_DIR
# (default ~/.local/share/quorvel-tranzel/fuzz), one folder per fuzzer:
#   corpus/          every input that reached new code; the next campaign starts from it and the seeds
#   <time>/          this campaign: libFuzzer's output (campaign.log) and every input that crashed,
#                    hung or ran out of memory (crash-*, timeout-*, oom-*)
# The run ends with each fuzzer's figures and fails when a campaign found anything.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:-30}"
shift || true
fuzzers=("$@")
[ "${#fuzzers[@]}" -gt 0 ] || fuzzers=(StateFuzzer ValueTextFuzzer)
out="${QUORVEL_FUZZ_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/quorvel-tranzel/fuzz}"

if ! [[ "$minutes" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [minutes] [fuzzer...]" >&2
    exit 2
fi

seed_folder() {
    case "$1" in
        StateFuzzer) echo state ;;
        ValueTextFuzzer) echo valuetext ;;
        *) echo "unknown fuzzer: $1" >&2; exit 2 ;;
    esac
}

"$root/scripts/install-deps.sh"

build="$root/build/test-asan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DQUORVEL_SANITIZERS=address,undefined \
    -DQUORVEL_ASSERTIONS=ON -DQUORVEL_BUILD_FUZZERS=ON -DQUORVEL_BUILD_HOST_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)" --target "${fuzzers[@]}"

export UBSAN_OPTIONS="print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
stamp="$(date -u +%Y%m%dT%H%M%SZ)"
pids=()

for fuzzer in "${fuzzers[@]}"; do
    seeds="$root/fuzz/corpus/$(seed_folder "$fuzzer")"
    dir="$out/$fuzzer"
    mkdir -p "$dir/corpus" "$dir/$stamp"
    dict=()
    [ -f "$root/fuzz/$fuzzer.dict" ] && dict=(-dict="$root/fuzz/$fuzzer.dict")

    # Fork mode runs the fuzzing in child processes and carries on after a crash, a hang or running out
    # of memory, so one finding does not end the campaign; the children's finds join corpus/.
    nice -n 15 "$build/fuzz/$fuzzer" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time=$((minutes * 60)) -artifact_prefix="$dir/$stamp/" -max_len=4096 -timeout=10 \
        -print_final_stats=1 "${dict[@]}" "$dir/corpus" "$seeds" >"$dir/$stamp/campaign.log" 2>&1 &
    pids+=($!)
    echo "$fuzzer: fuzzing for $minutes min, output in $dir/$stamp/"
done

status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=$?
done

# libFuzzer's last progress line holds the totals: "#<runs>: cov: <edges> ft: <features> corp: <inputs> ...".
findings=0
for fuzzer in "${fuzzers[@]}"; do
    dir="$out/$fuzzer"
    log="$dir/$stamp/campaign.log"
    last="$(grep -E '^#[0-9]+: cov: ' "$log" | tail -n 1 || true)"
    runs="$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")"
    cov="$(sed -E 's/.* cov: ([0-9]+).*/\1/' <<<"$last")"
    ft="$(sed -E 's/.* ft: ([0-9]+).*/\1/' <<<"$last")"
    corpus="$(find "$dir/corpus" -type f | wc -l)"
    found=()
    while IFS= read -r -d '' file; do
        found+=("$file")
    done < <(find "$dir/$stamp" -type f ! -name campaign.log -print0)
    echo "$fuzzer: ${runs:-?} runs in $minutes min, cov ${cov:-?}, ft ${ft:-?}, corpus $corpus inputs, ${#found[@]} findings"
    for file in "${found[@]}"; do
        echo "  finding: $file"
    done
    findings=$((findings + ${#found[@]}))
done

if [ "$findings" -gt 0 ]; then
    echo "Keep each finding in fuzz/corpus/<seed folder>/ as regression-<what it broke>, and fix its cause (fuzz/README.md)."
    exit 1
fi
exit "$status"
