#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the plug-in in Release and makes the Linux release from it: the Debian package and the archive
# for other distributions (cmake/Packaging.cmake), in build/package/packages/. The same commit gives the
# same two files, byte for byte, wherever and whenever it is made.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/package"

"$root/scripts/install-deps.sh"

# The release carries the time of its commit, not of the moment it was made (cmake/NormalisePackages.cmake;
# the compiler also takes __DATE__ and __TIME__ from it), so that the same commit makes the same files.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct 2>/dev/null)"; then
    export SOURCE_DATE_EPOCH
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_HOST_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)"
(cd "$build" && cpack)

echo
echo "Made:"
for package in "$build"/packages/*.deb "$build"/packages/*.tar.gz; do
    echo "  $package ($(stat -c %s "$package") bytes)"
done
