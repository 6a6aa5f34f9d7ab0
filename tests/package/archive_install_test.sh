#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Unpacks the release archive and runs its install script as a user would, with an empty HOME of the
# test's own: the three artefacts, the desktop entry and the icon must land in the user's folders, and
# the binaries must be the archive's stripped ones.
set -uo pipefail

packages="$1"
work="$2"
version="$3"

fail() {
    echo "FAIL: $*"
    exit 1
}

archives=("$packages"/*.tar.gz)
[ "${#archives[@]}" -eq 1 ] && [ -f "${archives[0]}" ] || fail "expected one .tar.gz in $packages"
folder="$(basename "${archives[0]}" .tar.gz)"
[ "$folder" = "quorvel-tranzel-$version-linux-$(uname -m)" ] || fail "the archive is named $folder.tar.gz"

rm -rf "$work"
mkdir -p "$work/unpacked" "$work/home"
tar -xzf "${archives[0]}" -C "$work/unpacked"

# Everything sits in one folder named as the archive, the script ready to run.
[ "$(ls "$work/unpacked")" = "$folder" ] || fail "the archive does not hold one folder $folder: $(ls "$work/unpacked")"
release="$work/unpacked/$folder"
for item in "Quorvel Tranzel.vst3" "Quorvel Tranzel.lv2" quorvel-tranzel install.sh README.md CHANGELOG.md LICENSE copyright docs/editor.png; do
    [ -e "$release/$item" ] || fail "the archive lacks $item"
done
[ -x "$release/install.sh" ] && [ -x "$release/quorvel-tranzel" ] || fail "install.sh or quorvel-tranzel is not executable"
grep -q '^## Install a release' "$release/README.md" || fail "the README lacks the part on installing a release"
grep -q "^## \[$version\]" "$release/CHANGELOG.md" || fail "the changelog has no entry for $version"
grep -q 'GNU GENERAL PUBLIC LICENSE' "$release/LICENSE" || fail "the archive's LICENSE is not the GPL"

home="$work/home"
env -u XDG_DATA_HOME HOME="$home" "$release/install.sh" || fail "install.sh failed"

for item in ".vst3/Quorvel Tranzel.vst3" ".lv2/Quorvel Tranzel.lv2" .local/bin/quorvel-tranzel \
    .local/share/applications/quorvel-tranzel.desktop .local/share/icons/hicolor/scalable/apps/quorvel-tranzel.svg; do
    [ -e "$home/$item" ] || fail "install.sh did not install ~/$item"
done
cmp -s "$release/quorvel-tranzel" "$home/.local/bin/quorvel-tranzel" || fail "the installed Standalone differs from the archive's"
grep -qE '\.symtab ' <<<"$(readelf --section-headers --wide "$home/.vst3/Quorvel Tranzel.vst3/Contents/$(uname -m)-linux/Quorvel Tranzel.so")" &&
    fail "the archive's VST3 is not stripped"

# Installing again over the first install changes nothing that removing needs.
env -u XDG_DATA_HOME HOME="$home" "$release/install.sh" >/dev/null || fail "installing a second time failed"

echo "install.sh put the release into $home:"
(cd "$home" && find . -mindepth 1 -maxdepth 4 | sort)
