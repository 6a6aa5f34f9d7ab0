#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Removes the release that archive_install_test.sh installed, with the archive's own script: the HOME that
# was empty before installing must be empty again.
set -uo pipefail

work="$1"
home="$work/home"
release="$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d)"

[ -x "$release/install.sh" ] || { echo "FAIL: no unpacked release in $work"; exit 1; }

env -u XDG_DATA_HOME HOME="$home" "$release/install.sh" --uninstall || { echo "FAIL: install.sh --uninstall failed"; exit 1; }

left="$(cd "$home" && find . -mindepth 1 | sort)"
if [ -n "$left" ]; then
    echo "FAIL: removing left behind:"
    echo "$left"
    exit 1
fi

echo "install.sh --uninstall left $home as empty as it was before installing."
