#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs lintian on the release's Debian package: no error may remain, no warning but the ones named
# below, each of which docs/testing.md explains, and no hardening tag at any level (the binaries are built
# with Debian's hardening flags, cmake/Hardening.cmake).
set -uo pipefail

packages="$1"
allowed_warnings=(initial-upload-closes-no-bugs)

debs=("$packages"/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one .deb in $packages"; exit 1; }

report="$(lintian --no-cfg --display-level ">=info" "${debs[0]}" 2>&1)"
status=$?
echo "$report"

if grep -q '^E: ' <<<"$report"; then
    echo "FAIL: lintian reports errors"
    exit 1
fi
[ "$status" -eq 0 ] || { echo "FAIL: lintian failed (status $status)"; exit 1; }

hardening="$(grep -E '^[EWI]: [^:]*: hardening-' <<<"$report")"
if [ -n "$hardening" ]; then
    echo "FAIL: lintian finds binaries built without hardening:"
    echo "$hardening"
    exit 1
fi

unexpected=()
while read -r tag; do
    [ -n "$tag" ] || continue
    known=false
    for allowed in "${allowed_warnings[@]}"; do
        [ "$tag" = "$allowed" ] && known=true
    done
    [ "$known" = true ] || unexpected+=("$tag")
done < <(sed -n 's/^W: [^:]*: \([^ ]*\).*/\1/p' <<<"$report" | sort -u)

if [ "${#unexpected[@]}" -gt 0 ]; then
    echo "FAIL: lintian warns of what docs/testing.md does not explain: ${unexpected[*]}"
    exit 1
fi

echo "lintian: no errors, no hardening tag, warnings only of the known kinds (${allowed_warnings[*]:-none})."
