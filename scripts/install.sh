#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the plug-in in Release and installs it into the user's plug-in folders.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/install"

"$root/scripts/install-deps.sh"

# Compiles through ccache (cmake/Ccache.cmake): what the test run or an earlier install compiled is reused.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_HOST_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)"

artefacts="$build/plugin/QuorvelTranzel_artefacts/Release"
vst3_dir="$HOME/.vst3"
lv2_dir="$HOME/.lv2"
bin_dir="$HOME/.local/bin"

mkdir -p "$vst3_dir" "$lv2_dir" "$bin_dir"
rm -rf "$vst3_dir/Quorvel Tranzel.vst3" "$lv2_dir/Quorvel Tranzel.lv2"
cp -R "$artefacts/VST3/Quorvel Tranzel.vst3" "$vst3_dir/"
cp -R "$artefacts/LV2/Quorvel Tranzel.lv2" "$lv2_dir/"
install -m 755 "$artefacts/Standalone/Quorvel Tranzel" "$bin_dir/Quorvel Tranzel"

echo
echo "Installed:"
echo "  VST3:       $vst3_dir/Quorvel Tranzel.vst3"
echo "  LV2:        $lv2_dir/Quorvel Tranzel.lv2"
echo "  Standalone: $bin_dir/Quorvel Tranzel"
