# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the editor-in-a-host test: a virtual display of the test's own, polling, window lookup,
# captures and picture comparison. Sourced by gui_host_test.sh, which sets $work.

fail() {
    echo "FAIL: $*; files kept in $work"
    exit 1
}

say() {
    echo "$*"
}

# Polls a command until it succeeds, every 50 ms, for at most $2 seconds. The limit only catches a host
# that hangs; a condition that holds returns at once.
wait_until() {
    local what="$1" limit="$2"
    shift 2
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "timed out after ${limit} s waiting for $what" >&2; return 1; }
        sleep 0.05
    done
}

# A virtual display of this test's own: Xvfb picks a free display number and tells it, so tests running
# side by side never meet. It is stopped with the hosts, after them.
start_display() {
    local width="$1" height="$2"
    Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    wait_until "the virtual display" 20 test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$work/display")"
    wait_until "the virtual display to answer" 20 xdpyinfo >/dev/null 2>&1 || fail "Xvfb does not answer on $DISPLAY"
    [ "$window_manager" = openbox ] && start_window_manager
}

# Users always have a window manager: it frames the hosts' windows, places them and gives them the keyboard
# when they open or are clicked. Openbox with its default settings; it runs until the hosts are stopped.
start_window_manager() {
    local pid
    for _ in 1 2 3; do
        openbox --sm-disable >>"$work/openbox.log" 2>&1 &
        pid=$!
        pids+=("$pid")
        wait_until "the window manager" 20 window_manager_started "$pid"
        window_manager_running && kill -0 "$pid" 2>/dev/null && return 0
        kill -0 "$pid" 2>/dev/null && break
        echo "RETRY: openbox ended while it started"
    done
    cat "$work/openbox.log"
    fail "openbox did not start"
}

# Whether the window manager has taken the display, or has ended.
window_manager_started() {
    kill -0 "$1" 2>/dev/null || return 0
    window_manager_running
}

window_manager_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# The deepest first child of a window: where a host embeds the editor, the editor's own X window.
deepest_child() {
    local window="$1" child
    while child="$(xwininfo -children -id "$window" 2>/dev/null | awk '/^ +0x[0-9a-f]+ /{print $1; exit}')" && [ -n "$child" ]; do
        window="$child"
    done
    echo "$window"
}

window_size() {
    xwininfo -id "$1" | awk '/^  Width:/{w=$2} /^  Height:/{h=$2} END{print w "x" h}'
}

# Where a window's top-left corner is on the screen.
window_origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} END{print x, y}'
}

capture() {
    xwd -silent -id "$1" | convert xwd:- -alpha off "png:$2" 2>/dev/null
}

colour_count() {
    identify -format '%k' "$1" 2>/dev/null || echo 0
}

differing_pixels() {
    compare -metric AE "$@" null: 2>&1 | awk '{print int($1)}'
}

# Captures a window until it has painted: more than a handful of colours, and two captures in a row
# that are the same.
capture_painted() {
    local window="$1" out="$2" deadline=$((SECONDS + 20))
    capture "$window" "$out.previous"
    while [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.05
        capture "$window" "$out"
        if [ "$(colour_count "$out")" -gt 8 ] && [ "$(differing_pixels "$out" "$out.previous")" = 0 ]; then
            rm -f "$out.previous"
            return 0
        fi
        mv "$out" "$out.previous"
    done
    return 1
}
