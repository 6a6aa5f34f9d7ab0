#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Standalone application's window takes the size the user chooses from the editor's size menu, and
# opens at it again, as the size chosen last. (Its saved state holds the size as well, but JUCE saves that
# state only when the window is closed, not on SIGINT, through which the test quits it.) Runs on a virtual
# display and with a HOME of its own.
# Usage: standalone_size_test.sh STANDALONE
set -uo pipefail

binary="$1"

if [ -z "${DISPLAY:-}" ] || [ -z "${QUORVEL_OWN_DISPLAY:-}" ]; then
    QUORVEL_OWN_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" bash "$0" "$@"
fi

home="$(mktemp -d)"
pid=""
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config"

fail() {
    echo "FAIL: $*"
    [ -f "$home/output.log" ] && { echo "--- application output ---"; cat "$home/output.log"; }
    exit 1
}

# Polls a command every 50 ms for at most $1 seconds.
wait_until() {
    local limit="$1" deadline
    shift
    deadline=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

app_window() {
    xdotool search --onlyvisible --name '^Quorvel Tranzel$' 2>/dev/null | head -n 1
}

window_size() {
    xwininfo -id "$1" | awk '/^  Width:/{w=$2} /^  Height:/{h=$2} END{print w "x" h}'
}

# The window is the editor's width and the width of its resizable frame, measured at the first start.
frame=""
window_width() {
    local window
    window="$(app_window)" && [ -n "$window" ] && window_size "$window" | cut -dx -f1
}

editor_width_is() {
    [ "$(window_width)" = "$(($1 + frame))" ]
}

has_editor_size_window() {
    local width
    width="$(window_width)" && [ -n "$width" ] && [ "$width" -ge 370 ] && [ "$width" -lt 400 ]
}

start_app() {
    "$binary" >"$home/output.log" 2>&1 &
    pid=$!
    if [ -z "$frame" ]; then
        wait_until 20 has_editor_size_window || fail "no window of the editor's width appeared"
        frame=$(($(window_width) - 370))
    fi
    wait_until 20 editor_width_is "$1" || true
}

quit_app() {
    kill -INT "$pid"
    wait_until 10 eval '! kill -0 "$pid" 2>/dev/null' || fail "the application did not quit within 10 s of SIGINT"
    wait "$pid"
    pid=""
}

size_menu() {
    xdotool search --onlyvisible --name '^menu$' 2>/dev/null | head -n 1
}

# A right-click on the background near the window's lower edge opens the size menu: a section header and
# the seven sizes, in rows of one height between borders of 2 pixels. The fifth size is 150 %.
choose_150() {
    local window size menu width height
    window="$(app_window)"
    size="$(window_size "$window")"
    xdotool mousemove --window "$window" "$(( ${size%x*} - 60 ))" "$(( ${size#*x} - 20 ))" click 3
    wait_until 10 eval '[ -n "$(size_menu)" ]' || fail "a right-click on the editor's background opened no size menu"
    menu="$(size_menu)"
    size="$(window_size "$menu")"
    width="${size%x*}" height="${size#*x}"
    sleep 0.5
    xdotool mousemove --window "$menu" "$((width / 2))" "$((2 + (height - 4) * 9 / 16))"
    sleep 0.3
    xdotool click 1
}

start_app 370
choose_150
wait_until 10 editor_width_is 555 || fail "after choosing 150 % the window is $(window_size "$(app_window)"), not $((555 + frame)) wide"
echo "150 % from the size menu: the window is $(window_size "$(app_window)")"
quit_app

last_size_file="$XDG_CONFIG_HOME/Quorvel Tranzel/Quorvel Tranzel.settings"
grep -q 'name="editorsize" val="150"' "$last_size_file" || fail "the user's last size is not 150 % in $last_size_file"

start_app 555
editor_width_is 555 || fail "reopened, the window is $(window_size "$(app_window)"), not $((555 + frame)) wide"
echo "Reopened at the size chosen last: the window is $(window_size "$(app_window)")"
quit_app
