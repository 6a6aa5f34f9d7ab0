#!/usr/bin/env bash
# Profiles our LV2 inside the lilv host (QuorvelLv2RunTimer) with perf, and splits the time of run()
# into our processBlock and the rest, which is the LV2 client (its copies of the ports, the control
# ports and the transport events).
# Usage: bench/profile_lv2.sh BUILD_DIR [CONTENDER [PASSES [LV2_BUNDLE]]]
#        CONTENDER is a part of a contender's name (default "every switch off"); LV2_BUNDLE, another
#        build's "Quorvel Tranzel.lv2", stands in for the one in BUILD_DIR; the perf data stays in
#        BUILD_DIR/bench/profile.
set -euo pipefail

build="$(cd "${1:?usage: bench/profile_lv2.sh BUILD_DIR [CONTENDER [PASSES [LV2_BUNDLE]]]}" && pwd)"
only="${2:-every switch off}"
passes="${3:-6000}"
bundle=()
if [ -n "${4:-}" ]; then
    bundle=(--bundle "$(cd "$4" && pwd)")
fi
timer="$build/bench/lv2_run_timer/QuorvelLv2RunTimer"
out="$build/bench/profile"
mkdir -p "$out"
data="$out/$(echo "$only" | tr -c 'A-Za-z0-9\n' '-').data"

if ! command -v perf >/dev/null 2>&1; then
    echo "perf is not installed (bench/setup.sh installs linux-perf)" >&2
    exit 1
fi

# A HOME of its own keeps a copy installed in ~/.lv2 under the same URI out of the host's sight.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

# JUCE's code is built without frame pointers, so the call graph comes from the stack (DWARF).
HOME="$home" perf record -q -F 10000 --call-graph dwarf,16384 -o "$data" "$timer" --only "$only" --passes "$passes" "${bundle[@]}" \
    | grep -E "ns/frame|$only"

# Each sample's call chain, leaf first: a sample under run() is ours when processBlock is on its
# chain, otherwise the LV2 client's, counted by the function it was in.
perf script -i "$data" -F ip,sym --no-inline 2>/dev/null | awk '
BEGIN { RS = ""; FS = "\n" }
/Lv2Instance::run/ {
    run++
    if ($0 ~ /AudioProcessorQuorvel::processBlock/) { ours++; next }
    leaf = $1; sub(/^[ \t]*[0-9a-f]+ /, "", leaf); client[leaf]++
}
END {
    if (run == 0) { print "no samples in run()"; exit 1 }
    printf "\nSamples in run(): %d; in our processBlock and below: %d (%.1f %%); in the LV2 client: %d (%.1f %%)\n", run, ours, 100 * ours / run, run - ours, 100 * (run - ours) / run
    print "The LV2 client by function (share of run()):"
    for (s in client) printf "%8.1f %%  %s\n", 100 * client[s] / run, s | "sort -rn | head -10"
}'
