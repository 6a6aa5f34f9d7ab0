#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Removes what scripts/install.sh installed into the user's plug-in folders; the folders themselves stay.
set -euo pipefail

installed=(
    "$HOME/.vst3/Quorvel Tranzel.vst3"
    "$HOME/.lv2/Quorvel Tranzel.lv2"
    "$HOME/.local/bin/Quorvel Tranzel"
)

removed=0
for item in "${installed[@]}"; do
    if [ -e "$item" ] || [ -L "$item" ]; then
        rm -rf "$item"
        echo "Removed $item"
        removed=$((removed + 1))
    fi
done

[ "$removed" -gt 0 ] || echo "Nothing to remove: none of what scripts/install.sh installs is there."
