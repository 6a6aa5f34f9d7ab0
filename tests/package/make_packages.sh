#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes the release packages from the build folder with CPack, as scripts/package.sh does, and prints
# their sizes beside those of the built binaries that they hold stripped.
set -euo pipefail

build="$1"
packages="$2"
config="$3"

cmake --build "$build" --config "$config" \
    --target QuorvelTranzel_VST3 QuorvelTranzel_LV2 QuorvelTranzel_Standalone QuorvelPackagingFiles
rm -rf "$packages"
(cd "$build" && cpack -C "$config")

size() {
    stat -c %s "$1"
}

echo
for package in "$packages"/*.deb "$packages"/*.tar.gz; do
    echo "Size: $(basename "$package"): $(size "$package") bytes"
done

artefacts="$build/plugin/QuorvelTranzel_artefacts/$config"
for binary in "$artefacts/VST3/Quorvel Tranzel.vst3/Contents/$(uname -m)-linux/Quorvel Tranzel.so" \
    "$artefacts/LV2/Quorvel Tranzel.lv2/"*.so "$artefacts/Standalone/Quorvel Tranzel"; do
    echo "Size: built ${binary#"$artefacts/"}: $(size "$binary") bytes"
done
echo "Stripped in the package:"
dpkg-deb --contents "$packages"/*.deb | grep -E '\.so$|/bin/.'
