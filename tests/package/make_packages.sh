#!/usr/bin/env bash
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

artefacts="$build/plugin/QuorvelTranzel_artefacts/Release"
unpacked="$build/_CPack_Packages/Linux/DEB/$(basename "$(ls "$packages"/*.deb)" .deb)"
for binary in "VST3/Quorvel Tranzel.vst3/Contents/$(uname -m)-linux/Quorvel Tranzel.so" "LV2/Quorvel Tranzel.lv2/Quorvel Tranzel.so" "Standalone/Quorvel Tranzel"; do
    echo "Size: $binary: built $(size "$artefacts/$binary") bytes"
done
find "$unpacked" -type f \( -name '*.so' -o -path '*/bin/*' \) -printf 'Size: %P: packaged %s bytes\n' 2>/dev/null || true
