#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Standalone application takes the display's scale itself. On Linux JUCE reads it from the desktop's
# settings (GNOME's scaling-factor through gsettings, which this test keeps in a settings file of its own)
# or else from the display's dpi, on a desktop whose window manager announces its work area (set here by
# hand, as there is no window manager; the display keeps it while no client is connected). At scale 1 the window holds the 370 x 270 editor; at scale 2 the same
# window must be twice as wide and twice as high. Each run has a HOME and a virtual display of its own.
# Usage: standalone_scale_test.sh STANDALONE
set -uo pipefail

binary="$1"

# Prints the size of the application's window at the given desktop scale once the window is at least
# the given size (it is first mapped small, then given its content), or what it last was.
window_size() {
    local scale="$1" min_width="$2" min_height="$3" home
    home="$(mktemp -d)"
    mkdir -p "$home/.config/glib-2.0/settings"
    printf '[org/gnome/desktop/interface]\nscaling-factor=uint32 %d\n' "$scale" >"$home/.config/glib-2.0/settings/keyfile"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" GSETTINGS_BACKEND=keyfile \
        xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" bash -c '
        xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, 1920, 1200"
        "$1" >"$HOME/output.log" 2>&1 &
        pid=$!
        size=""
        for _ in $(seq 1 100); do
            id=$(xwininfo -root -tree 2>/dev/null | awk "/\"Quorvel Tranzel\"/ { print \$1; exit }")
            if [ -n "$id" ]; then
                size=$(xwininfo -id "$id" | awk "/Width:/ { w = \$2 } /Height:/ { h = \$2 } END { print w, h }")
                read -r w h <<<"$size"
                [ "$w" -ge "$2" ] && [ "$h" -ge "$3" ] && break
            fi
            sleep 0.1
        done
        echo "$size"
        kill -TERM "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    ' _ "$binary" "$min_width" "$min_height"
    rm -rf "$home"
}

command -v gsettings >/dev/null || { echo "FAIL: gsettings is missing (scripts/install-deps.sh installs libglib2.0-bin)"; exit 1; }

read -r w1 h1 < <(window_size 1 370 270)
[ -n "${w1:-}" ] && [ "$w1" -ge 370 ] && [ "$h1" -ge 270 ] || { echo "FAIL: no window of at least 370 x 270 at scale 1: ${w1:-none} x ${h1:-none}"; exit 1; }

read -r w2 h2 < <(window_size 2 $((2 * w1)) $((2 * h1)))
echo "window at scale 1: $w1 x $h1, at scale 2: ${w2:-none} x ${h2:-none}"
[ "${w2:-0}" -eq $((2 * w1)) ] && [ "${h2:-0}" -eq $((2 * h1)) ] || { echo "FAIL: the window did not double at scale 2"; exit 1; }
echo "The Standalone application's window follows the display's scale."
