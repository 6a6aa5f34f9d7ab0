#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The built editors in real hosts' windows, driven through X events as a user drives them, on a virtual
# display of the test's own:
#   ardour-100, ardour-200: Ardour 7's GUI at 100 % or 200 % on its "None (Dummy)" backend, with one
#     track per format whose plug-in window the session reopens;
#   jalv: the LV2 in jalv on a dummy JACK server of the test's own.
# Each runs under openbox, as on a desktop, or on the bare display (WINDOW_MANAGER none), where nothing
# but the hosts and the editor moves the keyboard focus.
# Each window's size and picture are checked against the project's own off-screen rendering of the editor
# in the same state, size and scale; clicks and drags must reach the host and show in the window, a host's
# change must show in the window, and a host shortcut pressed after a click must reach the host. 150 % chosen
# from the editor's size menu must size the host's window, and survive Ardour's saving and reopening its session.
#
# gui_host_test.sh MODE WINDOW_MANAGER VST3_BUNDLE LV2_BUNDLE LV2_URI PLUGIN_NAME SNAPSHOT_PROGRAM OUTPUT_DIR
set -uo pipefail

mode="$1"
window_manager="$2"
vst3_bundle="$(realpath "$3")"
lv2_bundle="$(realpath "$4")"
lv2_uri="$5"
plugin_name="$6"
snapshot="$(realpath "$7")"
output_dir="$(realpath "$8")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

case "$window_manager" in
    openbox | none) ;;
    *) echo "usage: gui_host_test.sh MODE openbox|none ..."; exit 2 ;;
esac

programs=(Xvfb xdpyinfo xprop xdotool xwininfo xwd convert compare identify python3)
[ "$window_manager" = none ] || programs+=("$window_manager")
for program in "${programs[@]}"; do
    command -v "$program" >/dev/null || { echo "FAIL: $program is missing (scripts/install-deps.sh installs it)"; exit 1; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-gui-host.XXXXXX")"
keep_work=1
pids=()
# Stops what the test started, the last started first: the hosts, then the JACK server and the display.
cleanup() {
    local i pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid="${pids[i]}"
        kill "$pid" 2>/dev/null
        timeout 10 tail --pid="$pid" -f /dev/null 2>/dev/null || kill -KILL "$pid" 2>/dev/null
    done
    [ "$keep_work" -eq 0 ] && rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=lib.sh
source "$here/lib.sh"

# The hosts read and write their settings here and find only the built plug-ins.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
export LV2_PATH="$(dirname "$lv2_bundle")" VST3_PATH="$(dirname "$vst3_bundle")"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Where the controls are, in the editor's own pixels as the window is laid out: the centres of the
# To Mid-Side and From Sample Delta buttons, and a point on the Soft-clamp Level knob.
to_mid_side=(85 87)
from_sample_delta=(85 237)
soft_clamp_level=(215 120)
# A knob travels its whole range in 250 pixels of vertical drag: 50 pixels up add 0.2.
drag_pixels=50

# Two pictures of the same state may differ only where glyph edges are antialiased: at most 20 pixels in
# 100,000 by more than 10 % of the colour range. The smallest change checked here, a knob moved by 2 % of its
# range, changes about 84 pixels in 100,000 at 100 %; the whole window is 99,900 pixels.
fuzz="10%"
allowed_per_100k=20

scale=1
[ "$mode" = ardour-200 ] && scale=2

# The reference picture of a state: the editor rendered off screen at the window's size and scale.
reference() {
    local out="$1" width="$2" height="$3"
    shift 3
    "$snapshot" "$out" "$((width / scale))" "$((height / scale))" "$scale" "$@" || fail "the off-screen rendering failed"
}

# Polls until a window shows the same picture as the reference of a state, within the tolerance; a
# window that never does fails with the last difference. A reference made beforehand is used as it is.
expect_shown() {
    local window="$1" name="$2" what="$3"
    shift 3
    local size differing allowed captures=0 deadline=$((SECONDS + 20))
    size="$(window_size "$window")"
    [ -e "$work/$name.reference.png" ] || reference "$work/$name.reference.png" "${size%x*}" "${size#*x}" "$@"
    allowed=$(( ${size%x*} * ${size#*x} * allowed_per_100k / 100000 ))
    while :; do
        capture_began_ms=$(date +%s%3N)
        capture "$window" "$work/$name.png"
        captures=$((captures + 1))
        differing="$(compare -metric AE -fuzz "$fuzz" "$work/$name.png" "$work/$name.reference.png" null: 2>&1 | awk '{ print ($1 ~ /^[0-9.e+]+$/) ? int($1 + 0) : 999999999 }')"
        [ "$differing" -le "$allowed" ] && break
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "$what: the window does not show it ($differing of $size pixels differ, at most $allowed may; see $work/$name.png)"
        sleep 0.05
    done
    say "$what: the window shows it ($differing of $size pixels differ; capture $captures)"
}

# Gives a host's window the keyboard as a window manager gives it to a window it opens: GTK, the toolkit of
# both hosts, keeps it on a small input-only child of the window, so that keys reach the window wherever
# the pointer is.
focus_like_a_window_manager() {
    local top="$1" proxy
    proxy="$(xwininfo -children -id "$top" | awk '/^ +0x[0-9a-f]+ .* 1x1\+-1\+-1/{print $1; exit}')"
    [ -n "$proxy" ] && timeout 10 xdotool windowfocus --sync "$proxy" 2>/dev/null
}

# A press and release at a point of the editor, in the editor's own pixels.
click_at() {
    local window="$1" x="$2" y="$3"
    xdotool mousemove --window "$window" "$((x * scale))" "$((y * scale))" click 1
}

# A drag upwards from a point of the editor, in the editor's own pixels.
drag_up() {
    local window="$1" x="$2" y="$3" pixels="$4" step
    xdotool mousemove --window "$window" "$((x * scale))" "$((y * scale))" mousedown 1
    for step in 1 2 3 4 5; do
        xdotool mousemove --window "$window" "$((x * scale))" "$(((y - pixels * step / 5) * scale))"
    done
    xdotool mouseup 1
}

# The editor's size: the editor asks for 370 x 270; a host may widen it to its own minimum width, and may
# size the window only after showing it (JUCE 8.0.0's VST3 in Ardour at 200 % shows 1 x 1 for about half a
# second, until the host's scale reaches it), so the size must settle within 10 s.
has_size() {
    local size
    size="$(window_size "$1")"
    case " $2 " in
        *" ${size%x*} "*) [ "${size#*x}" -eq $((270 * scale)) ] ;;
        *) return 1 ;;
    esac
}

check_size() {
    local window="$1" what="$2" widths="$3"
    wait_until "the $what editor's size" 10 has_size "$window" "$widths" 2>/dev/null ||
        fail "$what: the editor is $(window_size "$window"), not ${widths// / or } wide and $((270 * scale)) high"
    say "$what: the editor is $(window_size "$window")"
}

# The user's size: a right-click on the editor's background opens the size menu, a window of its own (JUCE
# names it "menu") that holds a section header and then the seven sizes, in rows of one height between
# borders of 2 pixels at 100 %. A point of the background, in the editor's own pixels:
background=(300 240)
menu_sizes=(75 100 125 150 200 250 300)

size_menu() {
    xdotool search --onlyvisible --name '^menu$' 2>/dev/null | head -n 1
}

menu_open() {
    [ -n "$(size_menu)" ]
}

choose_size() {
    local window="$1" size="$2" what="$3" menu geometry width height row=0 i border=$((2 * scale))
    for i in "${!menu_sizes[@]}"; do
        [ "${menu_sizes[i]}" = "$size" ] && row=$((i + 1))
    done
    xdotool mousemove --window "$window" "$((background[0] * scale))" "$((background[1] * scale))" click 3
    wait_until "the size menu" 10 menu_open || fail "$what: a right-click on the background opened no size menu"
    menu="$(size_menu)"
    geometry="$(window_size "$menu")"
    width="${geometry%x*}" height="${geometry#*x}"
    # JUCE's menu takes no click in its first moments, and highlights the item under the pointer first.
    sleep 0.5
    xdotool mousemove --window "$menu" "$((width / 2))" "$((border + (height - 2 * border) * (2 * row + 1) / 16))"
    sleep 0.3
    xdotool click 1
    say "$what: chose $size % from the size menu"
}

# A drag of the editor's lower-right corner by the given distance, in the editor's own pixels.
drag_corner() {
    local window="$1" dx="$2" dy="$3" size x y step
    size="$(window_size "$window")"
    x=$((${size%x*} - 4 * scale)) y=$((${size#*x} - 4 * scale))
    xdotool mousemove --window "$window" "$x" "$y" mousedown 1
    for step in 1 2 3 4 5; do
        xdotool mousemove --window "$window" "$((x + dx * scale * step / 5))" "$((y + dy * scale * step / 5))"
    done
    xdotool mouseup 1
    # The grip shows only under the pointer.
    xdotool mousemove --window "$window" "$((5 * scale))" "$((5 * scale))"
}

is_size() {
    [ "$(window_size "$1")" = "$2" ]
}

# The editor's X window, where the host embeds it, at the given size (the host's window around it too).
check_exact_size() {
    local window="$1" what="$2" expected="$3"
    wait_until "the $what editor to be $expected" 10 is_size "$window" "$expected" 2>/dev/null ||
        fail "$what: the editor is $(window_size "$window"), not $expected"
    say "$what: the editor is $expected"
}

case "$mode" in
    ardour-100 | ardour-200) source "$here/ardour.sh" ;;
    jalv) source "$here/jalv.sh" ;;
    *) echo "usage: gui_host_test.sh ardour-100|ardour-200|jalv openbox|none ..."; exit 2 ;;
esac

keep_work=0
