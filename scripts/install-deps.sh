#!/usr/bin/env bash
# Installs every Debian package that building, installing and testing the plug-in needs, and any
# further packages named as arguments. Safe to run again: only what is missing is installed.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build pkg-config clang-14 libclang-rt-14-dev lld-14
    # JUCE and what its modules link on Linux
    juce-modules-source libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev
    libgl-dev libcurl4-gnutls-dev lv2-dev
    # tests and benchmarks
    googletest libgtest-dev libbenchmark-dev xvfb xauth x11-utils lilv-utils ccache
    # a real DAW for the end-to-end test, and a comma-decimal locale for the number tests
    ardour locales
    # a sound server with a dummy driver, for the Standalone application's channel check
    jackd2
    # a metric-compatible face that fontconfig substitutes for Helvetica
    fontconfig fonts-urw-base35
    "$@"
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
else
    echo "All required packages are installed."
fi

# The tests format and read numbers under a locale whose decimal separator is a comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "Generating the de_DE.UTF-8 locale"
    $sudo sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    $sudo locale-gen
fi
