#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the release's Debian package with apt into a minimal Debian of the machine's own release
# (debootstrap's minbase: nothing installed but what apt itself needs) and runs it there, so that every
# library the binaries need, linked or opened at run time, must come from the package's dependencies:
# JUCE's hosting loads both plug-ins, renders the reference cases and opens their editors, the
# Standalone application shows its window, and lilv reads the LV2 bundle.
#
# The base system is made once and kept in a cache outside the clone (QUORVEL_TEST_CACHE, by default
# /var/cache/quorvel-tranzel-test), with the packages apt downloads into it, so that later runs cost
# seconds. It comes from the machine's own apt source. Needs root (debootstrap, chroot, mounts in a
# private mount namespace); where that or debootstrap is missing, or the source cannot be reached, the
# test is skipped with the reason.
#
# Arguments: the folder with the packages, the build folder, the source tree, the host test program and
# its filter, the LV2 URI and the version.
set -uo pipefail


skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*"
    exit 1
}

# The part that runs in a mount namespace of its own (see below).
if [ "${1:-}" = --inside ]; then
    shift
    root="$1" deb="$2" cache="$3" build="$4" source_tree="$5" host_tests="$6" host_filter="$7" lv2_uri="$8" version="$9"
    in_root() {
        chroot "$root" env DEBIAN_FRONTEND=noninteractive "$@"
    }

    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    # /tmp holds the X display's socket and authority, and the HOME folders that the checks make.
    mount --bind /tmp "$root/tmp"
    mount --bind "$cache/archives" "$root/var/cache/apt/archives"
    for folder in "$source_tree" "$build"; do
        mkdir -p "$root$folder"
        mount --bind "$folder" "$root$folder"
    done

    before="$(in_root dpkg-query -W -f '${Package}\n' | sort)"
    if ! in_root apt-get install -y -q --no-install-recommends "/root/$deb" >"$root/root/install.log" 2>&1; then
        # The lists in the cached base may have aged: read them again once.
        in_root apt-get update -q >/dev/null 2>&1
        in_root apt-get install -y -q --no-install-recommends "/root/$deb" >"$root/root/install.log" 2>&1 || {
            cat "$root/root/install.log"
            fail "apt could not install $deb into the minimal system"
        }
    fi
    added="$(comm -13 <(echo "$before") <(in_root dpkg-query -W -f '${Package}\n' | sort))"
    echo "apt installed $deb with $(($(wc -l <<<"$added") - 1)) other packages: $(tr '\n' ' ' <<<"$added")"

    vst3="/usr/lib/vst3/Quorvel Tranzel.vst3"
    lv2="/usr/lib/lv2/Quorvel Tranzel.lv2"
    binaries=()
    while IFS= read -r -d '' binary; do
        binaries+=("${binary#"$root"}")
    done < <(find "$root/usr/lib/vst3" "$root/usr/lib/lv2" -name '*.so' -print0 2>/dev/null)
    binaries+=(/usr/bin/quorvel-tranzel)
    [ "${#binaries[@]}" -eq 3 ] && [ -x "$root/usr/bin/quorvel-tranzel" ] || fail "the package did not install its three binaries"
    for binary in "${binaries[@]}"; do
        missing="$(in_root ldd "$binary" | grep 'not found')"
        [ -z "$missing" ] || fail "$binary needs libraries that the package does not bring: $missing"
    done

    # JUCE's hosting, from the build, in the minimal system: the libraries it links are the plug-ins' own,
    # which the package brought; GoogleTest's shared library, if it links one, comes along from the machine.
    test_libraries="$root/opt/quorvel-test-libraries"
    mkdir -p "$test_libraries"
    ldd "$host_tests" | awk '/libgtest|libgmock/ { print $3 }' | xargs -r cp -t "$test_libraries"
    home="$(mktemp -d)"
    echo "== JUCE's hosting loads both plug-ins, renders the reference cases and opens their editors"
    in_root env HOME="$home" LD_LIBRARY_PATH=/opt/quorvel-test-libraries LV2_PATH=/usr/lib/lv2 \
        DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" \
        QUORVEL_HOSTED_VST3_BUNDLE="$vst3" QUORVEL_HOSTED_LV2_BUNDLE="$lv2" \
        "$host_tests" "--gtest_filter=$host_filter" || fail "the plug-ins do not load, render or open their editors in the minimal system"
    rm -rf "$home"

    echo "== The Standalone application shows its window"
    printf '#!/bin/sh\nexec chroot "%s" /usr/bin/quorvel-tranzel "$@"\n' "$root" >"$root/root/standalone"
    chmod +x "$root/root/standalone"
    bash "$source_tree/tests/host/standalone_test.sh" "$root/root/standalone" ||
        fail "the Standalone application does not run in the minimal system"

    echo "== lilv reads the LV2 bundle"
    in_root apt-get install -y -q --no-install-recommends lilv-utils >"$root/root/lilv.log" 2>&1 || {
        cat "$root/root/lilv.log"
        fail "apt could not install lilv-utils into the minimal system"
    }
    in_root bash "$source_tree/tests/host/lv2_turtle_test.sh" "$lv2" "$lv2_uri" "$version" || fail "lilv does not read the installed LV2 bundle"

    echo "The package installs into a minimal Debian with its dependencies alone, and both plug-ins and the Standalone application work there."
    exit 0
fi

packages="$1"
build="$2"
source_tree="$3"
host_tests="$4"
host_filter="$5"
lv2_uri="$6"
version="$7"

[ "$(id -u)" -eq 0 ] || skip "installing into a minimal Debian needs root (debootstrap, chroot, mounts)"
command -v debootstrap >/dev/null || skip "debootstrap is not installed (scripts/install-deps.sh installs it)"
command -v unshare >/dev/null || skip "unshare is not installed"
unshare -m true 2>/dev/null || skip "this machine allows no private mount namespace (unshare -m)"
# shellcheck source=/dev/null
. /etc/os-release
[ "${ID:-}" = debian ] && [ -n "${VERSION_CODENAME:-}" ] || skip "the machine is not Debian, whose release the package is made for"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$@"
fi

debs=("$packages"/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $packages"
deb="${debs[0]}"

cache="${QUORVEL_TEST_CACHE:-/var/cache/quorvel-tranzel-test}"
base="$cache/$VERSION_CODENAME-minbase.tar"
mkdir -p "$cache/archives/partial"

# The machine's own Debian sources for its release, as apt has read them: "site suite component".
sources="$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
    awk -v release="$VERSION_CODENAME" '$2 ~ "^" release "(-updates|-security)?$" && $3 == "main"' | sort -u)"
mirror="$(awk -v release="$VERSION_CODENAME" '$2 == release { print $1; exit }' <<<"$sources")"
[ -n "$mirror" ] || skip "the machine's apt sources have no $VERSION_CODENAME main archive to make a minimal system from"

# One base system at a time: a second test waits for the first one to make it.
exec 9>"$cache/lock"
flock 9
if [ ! -f "$base" ]; then
    echo "Making the minimal $VERSION_CODENAME system (once; kept in $base)"
    staging="$(mktemp -d "$cache/base.XXXXXX")"
    if ! debootstrap --variant=minbase "$VERSION_CODENAME" "$staging/root" "$mirror" >"$staging/debootstrap.log" 2>&1; then
        tail -n 20 "$staging/debootstrap.log"
        rm -rf "$staging"
        skip "debootstrap could not make a minimal system from $mirror"
    fi
    awk '{ print "deb " $1 " " $2 " " $3 }' <<<"$sources" >"$staging/root/etc/apt/sources.list"
    cp /etc/resolv.conf "$staging/root/etc/resolv.conf"
    chroot "$staging/root" apt-get update -q >"$staging/update.log" 2>&1 || {
        cat "$staging/update.log"
        rm -rf "$staging"
        skip "apt in the minimal system cannot read the machine's sources"
    }
    chroot "$staging/root" apt-get clean
    tar -C "$staging/root" -cf "$staging/base.tar" . && mv "$staging/base.tar" "$base"
    rm -rf "$staging"
fi
flock -u 9

work="$(mktemp -d /var/tmp/quorvel-minimal-debian.XXXXXX)"
trap 'rm -rf "$work"' EXIT
root="$work/root"
mkdir "$root"
tar -C "$root" -xf "$base" || fail "cannot unpack $base"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/root/"

# The rest runs in a mount namespace of its own: the mounts into the minimal system end with it, and
# nothing mounted there is ever seen (or removed) from outside.
unshare -m --propagation private bash "$0" --inside "$root" "$(basename "$deb")" "$cache" "$build" "$source_tree" \
    "$host_tests" "$host_filter" "$lv2_uri" "$version"
