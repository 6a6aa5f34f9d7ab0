#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks what the Debian package says of itself and where it puts its files: its name and version, the
# dependencies that dpkg-shlibdeps read from the binaries and those that JUCE opens at run time, the
# three artefacts in the system's plug-in and program folders, stripped, the icons at the icon theme's
# sizes, and the documents where Debian keeps them.
set -uo pipefail

packages="$1"
root="$2"
version="$3"

fail() {
    echo "FAIL: $*"
    exit 1
}

debs=("$packages"/*.deb)
deb="${debs[0]}"
architecture="$(dpkg --print-architecture)"
[ "$(basename "$deb")" = "quorvel-tranzel_${version}_${architecture}.deb" ] || fail "the package file is named $(basename "$deb")"

field() {
    dpkg-deb --field "$deb" "$1"
}
[ "$(field Package)" = quorvel-tranzel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = sound ] || fail "Section: $(field Section)"

# The libraries that only the binaries name: a dependency list written by hand would not have them
# with the versions that the binaries' symbols need.
depends="$(field Depends)"
echo "Depends: $depends"
dependency_names="$(sed 's/ ([^)]*)//g; s/ *[,|] */\n/g' <<<"$depends")"
for library in libc6 libstdc++6 libfreetype6 libfontconfig1 libasound2; do
    grep -qxF "$library" <<<"$dependency_names" || fail "Depends lacks $library"
done
grep -qE 'libc6 \(>= [0-9.]+\)' <<<"$depends" || fail "Depends gives libc6 without the version the symbols need"
# The X libraries that JUCE opens for every window, which no linked library brings along.
for library in libx11-6 libxext6; do
    grep -qxF "$library" <<<"$dependency_names" || fail "Depends lacks $library"
done
# The Standalone's JACK device type, from any of the JACK libraries.
recommends="$(field Recommends)"
echo "Recommends: $recommends"
grep -qF 'libjack-jackd2-0 | libjack-0.125 | pipewire-jack' <<<"$recommends" || fail "Recommends lacks a JACK library"

vst3="$root/usr/lib/vst3/Quorvel Tranzel.vst3/Contents/$(uname -m)-linux/Quorvel Tranzel.so"
lv2="$(find "$root/usr/lib/lv2/Quorvel Tranzel.lv2" -name '*.so' -print -quit)"
standalone="$root/usr/bin/quorvel-tranzel"
for binary in "$vst3" "$lv2" "$standalone"; do
    [ -f "$binary" ] || fail "the package has no ${binary#"$root"}"
    # A stripped binary keeps no symbol table and no debug sections.
    if grep -qE '\.(symtab|debug_[a-z]+) ' <<<"$(readelf --section-headers --wide "$binary")"; then
        fail "${binary#"$root"} is not stripped"
    fi
done
[ -x "$standalone" ] || fail "/usr/bin/quorvel-tranzel is not executable"
# A pipe into grep -q would fail under pipefail whenever grep stops reading early, so readelf's output
# is read whole.
grep -qw GetPluginFactory <<<"$(readelf --dyn-syms --wide "$vst3")" || fail "the VST3 no longer exports GetPluginFactory"
grep -qw lv2_descriptor <<<"$(readelf --dyn-syms --wide "$lv2")" || fail "the LV2 no longer exports lv2_descriptor"

for document in copyright changelog.Debian.gz; do
    [ -f "$root/usr/share/doc/quorvel-tranzel/$document" ] || fail "/usr/share/doc/quorvel-tranzel/$document is missing"
done
grep -q "^quorvel-tranzel ($version) " <<<"$(zcat "$root/usr/share/doc/quorvel-tranzel/changelog.Debian.gz" | head -1)" ||
    fail "the changelog's latest entry is not $version"
grep -q 'JUCE' "$root/usr/share/doc/quorvel-tranzel/copyright" || fail "the copyright file does not name JUCE"
grep -q '^License: GPL-3+' "$root/usr/share/doc/quorvel-tranzel/copyright" || fail "the copyright file gives no GPL-3+ licence"
[ -f "$root/usr/share/man/man1/quorvel-tranzel.1.gz" ] || fail "the command has no manual page"
grep -qF "Quorvel Tranzel ${version%-*}" <<<"$(zcat "$root/usr/share/man/man1/quorvel-tranzel.1.gz" | head -1)" ||
    fail "the manual page does not name version ${version%-*}"

# The icon at every size that the icon theme looks in, each a picture of that size.
for size in 16 22 24 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/quorvel-tranzel.png"
    [ -f "$icon" ] || fail "there is no ${size}x${size} icon"
    grep -q "PNG image data, $size x $size," <<<"$(file "$icon")" || fail "the ${size}x${size} icon is $(file -b "$icon")"
done

# Nothing outside the folders a package may fill, and no file owned by anyone but root.
outside="$(dpkg-deb --contents "$deb" | awk '{ print $6 }' | grep -vE '^\./$|^\./usr/$|^\./usr/(lib|share)/$|^\./usr/(bin|lib/vst3|lib/lv2|share/(applications|doc|icons|man|metainfo))/' || true)"
[ -z "$outside" ] || fail "the package installs outside its folders: $outside"
owners="$(dpkg-deb --contents "$deb" | awk '{ print $2 }' | sort -u)"
[ "$owners" = root/root ] || fail "files owned by $owners"

echo "The package is quorvel-tranzel $version with its dependencies and its three binaries stripped in place."
