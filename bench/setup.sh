#!/usr/bin/env bash
# Installs what the benchmarks need beyond the project's own dependencies: Google Benchmark, Debian's
# lv2bench, and the other LV2 plug-ins that the side-by-side comparison loads.
set -euo pipefail

packages=(
    libbenchmark-dev lilv-utils
    x42-plugins swh-lv2 mda-lv2 calf-plugins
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
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
else
    echo "All benchmark packages are installed."
fi
