#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Unpacks the one Debian package of the release into an empty folder, as dpkg would install it under /.
set -euo pipefail

packages="$1"
root="$2"

debs=("$packages"/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one .deb in $packages, found: ${debs[*]}"; exit 1; }

rm -rf "$root"
mkdir -p "$root"
dpkg-deb -x "${debs[0]}" "$root"
echo "Unpacked ${debs[0]} into $root"
