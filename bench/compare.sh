#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the side-by-side comparisons: through JUCE's LV2 hosting (processBlock), through our own lilv host
# (run() alone), then Debian's lv2bench on our LV2 bundle.
# Usage: bench/compare.sh BUILD_DIR [LV2_BUNDLE]   (a build configured with -DQUORVEL_BUILD_BENCHMARKS=ON;
#        LV2_BUNDLE, another build's "Quorvel Tranzel.lv2", stands in for the one in BUILD_DIR)
set -euo pipefail

build="$(cd "${1:?usage: bench/compare.sh BUILD_DIR}" && pwd)"
compare="$build/bench/compare_plugins/QuorvelComparePlugins_artefacts/Release/QuorvelComparePlugins"
timer="$build/bench/lv2_run_timer/QuorvelLv2RunTimer"
bundles="$build/plugin/QuorvelTranzel_artefacts/Release/LV2"
if [ -n "${2:-}" ]; then
    bundles="$(cd "$(dirname "$2")" && pwd)"
fi
uri="https://www.quorvel.example/plugins/tranzel"

# A HOME of its own keeps a copy installed in ~/.lv2 under the same URI out of the host's sight.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

echo "== JUCE LV2 host: our plug-in against Debian's LV2 plug-ins"
HOME="$home" "$compare" ${2:+"$2"} 2> >(grep -v "lilv_world_add_plugin(): warning: Reloading" >&2)

echo
echo "== lilv host, run() alone: our LV2 against Debian's LV2 plug-ins"
HOME="$home" "$timer" ${2:+--bundle "$bundles/$(basename "$2")"}

echo
echo "== lv2bench (lilv-utils) on our LV2 at its defaults"
if ! command -v lv2bench >/dev/null 2>&1; then
    echo "lv2bench is not installed (bench/setup.sh installs lilv-utils)"
else
    HOME="$home" LV2_PATH="$bundles" lv2bench "$uri" 2>&1 || true
fi
