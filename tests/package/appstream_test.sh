#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks the installed AppStream metadata as a software centre reads it: appstreamcli accepts it without
# a warning, it names this release, the licence and a screenshot, and it launches the installed desktop
# entry, whose StartupWMClass is the class of the Standalone's window (standalone_test.sh checks that).
set -uo pipefail

metainfo_dir="$1"
applications_dir="$2"
version="$3"

fail() {
    echo "FAIL: $*"
    exit 1
}

files=("$metainfo_dir"/*.metainfo.xml)
[ "${#files[@]}" -eq 1 ] && [ -f "${files[0]}" ] || fail "expected one metainfo file in $metainfo_dir"
metainfo="${files[0]}"

report="$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1)"
status=$?
echo "$report"
[ "$status" -eq 0 ] || fail "appstreamcli rejects $(basename "$metainfo")"
grep -qE '^[EW]: ' <<<"$report" && fail "appstreamcli warns about $(basename "$metainfo")"

id="$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")"
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "the file is not named after its id $id"
grep -qF "<release version=\"$version\" date=\"" "$metainfo" || fail "the metadata does not name release $version"
grep -qF '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the metadata gives another licence"
grep -qE '<image>https://[^<]+\.png</image>' "$metainfo" || fail "the metadata has no screenshot"

launchable="$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")"
[ -f "$applications_dir/$launchable" ] || fail "the metadata launches $launchable, which is not installed"
grep -q '^StartupWMClass=.' "$applications_dir/$launchable" || fail "$launchable has no StartupWMClass"

echo "The AppStream metadata of $id, release $version, is valid and launches $launchable."
