#!/usr/bin/env bash
# Builds the plug-in in Release and makes the Linux release from it: the Debian package and the archive
# for other distributions (cmake/Packaging.cmake), in build/package/packages/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/package"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_HOST_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)"
(cd "$build" && cpack)

echo
echo "Made:"
for package in "$build"/packages/*.deb "$build"/packages/*.tar.gz; do
    echo "  $package ($(stat -c %s "$package") bytes)"
done
