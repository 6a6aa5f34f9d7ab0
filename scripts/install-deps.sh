#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs every Debian package that building, installing and testing the plug-in needs, and any
# further packages named as arguments. Safe to run again: only what is missing is installed.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build pkg-config clang-14 libclang-rt-14-dev ccache
    # JUCE and what its modules link on Linux
    juce-modules-source libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev lv2-dev
    # tests and benchmarks
    googletest libgtest-dev libbenchmark-dev xvfb xauth x11-utils lilv-utils
    # the LV2 tests' own host on lilv, and the Turtle validator behind lv2_validate
    liblilv-dev sordi
    # a JACK server with a dummy backend and its command-line tools, for the Standalone's JACK test, and
    # the desktop settings tool through which JUCE reads the display's scale
    jackd2 libglib2.0-bin
    # the release packages (shared-library dependencies, file types) and their checks: lintian, the
    # desktop entry and AppStream validators, a minimal Debian to install the package into, and
    # diffoscope to show where two releases that should be identical differ
    dpkg-dev file lintian desktop-file-utils appstream debootstrap diffoscope-minimal
    # the licence and copyright of every file (REUSE)
    reuse
    # a real DAW for the end-to-end test, and a comma-decimal locale for the number tests
    ardour locales
    # backtraces of a crashed Ardour step, to tell a crash in the plug-in from one of Ardour's
    gdb
    # the editor in real hosts' windows: jalv on a JACK server, X events, window captures and comparison,
    # under a window manager
    jalv jackd2 xdotool x11-apps imagemagick python3 iproute2 openbox
    # a metric-compatible face that fontconfig substitutes for Helvetica
    fontconfig fonts-urw-base35
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

# The tests format and read numbers under a locale whose decimal separator is a comma.
need_locale=false
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    need_locale=true
fi

if [ "${#missing[@]}" -eq 0 ] && [ "$need_locale" = false ]; then
    echo "All required packages are installed."
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "Some of what the build needs is missing, and installing it needs root: sudo is not installed." >&2
        echo "Run this as root, then run the command again:" >&2
        if [ "${#missing[@]}" -gt 0 ]; then
            echo "    apt-get update && apt-get install -y ${missing[*]}" >&2
        fi
        if [ "$need_locale" = true ]; then
            echo "    sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen && locale-gen" >&2
        fi
        echo "(or run $(basename "$0") itself as root)." >&2
        exit 1
    fi
    sudo="sudo"
fi

if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi

if [ "$need_locale" = true ]; then
    echo "Generating the de_DE.UTF-8 locale"
    $sudo sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    $sudo locale-gen
fi
