#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts the built Standalone application as a new user would, waits for its window, checks that it is
# still running a few seconds later, then quits it through JUCE's own quit path (SIGINT, as Ctrl-C in a
# terminal) and expects a clean exit. Runs under the caller's X display, or a virtual one when there is none.
# The application finds one sound device, an ALSA device that writes what it plays as a WAV stream (no
# sound card needed): it must open it with two channels, as it does when the processor's default layout is
# stereo; with the processor's buses off by default it opens none. Given a desktop entry as well, the
# window's class must be the entry's StartupWMClass, by which docks tie the window to the entry.
set -uo pipefail

binary="$1"
desktop_entry="${2:-}"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

# A HOME of its own: the application keeps its settings file there, and ALSA reads the device from it.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

# The device has no clock and plays as fast as the application renders, so its stream goes through a
# pipe that keeps the WAV header and discards the rest.
cat >"$home/.asoundrc" <<EOF
pcm.quorvel_test {
    type file
    slave.pcm null
    file "|head -c 44 >'$home/played-header.wav'; cat >/dev/null"
    format "wav"
    hint {
        show on
        description "Quorvel test device"
    }
}
EOF

HOME="$home" "$binary" >"$home/output.log" 2>&1 &
pid=$!

fail() {
    echo "FAIL: $*"
    echo "--- application output ---"
    cat "$home/output.log"
    kill -KILL "$pid" 2>/dev/null
    exit 1
}

# Other tests may show windows of the same name on a shared display, so the window must be this
# process's: the window's _NET_WM_PID, which JUCE sets before it names the window.
own_window() {
    local id
    for id in $(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Quorvel Tranzel".*/\1/p'); do
        if [ "$(xprop -id "$id" _NET_WM_PID 2>/dev/null | sed -n 's/^_NET_WM_PID(CARDINAL) = //p')" = "$pid" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

window=""
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || fail "the application exited while starting"
    window="$(own_window)" && break
    sleep 0.1
done
[ -n "$window" ] || fail "no window named \"Quorvel Tranzel\" of the application appeared within 10 s"

if [ -n "$desktop_entry" ]; then
    expected_class="$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")"
    classes="$(xprop -id "$window" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')"
    [ -n "$classes" ] || fail "the window has no WM_CLASS"
    [ "$classes" = "$expected_class" ] ||
        fail "the window's class is \"$classes\", the desktop entry's StartupWMClass \"$expected_class\""
    echo "The window's class is \"$classes\", as the desktop entry says."
fi

# The channels of the opened device, from the header of what it played (16 bits little-endian at byte 22).
channels=""
for _ in $(seq 1 50); do
    if [ "$(stat -c %s "$home/played-header.wav" 2>/dev/null || echo 0)" -ge 44 ]; then
        channels=$(od -An -tu2 -j22 -N2 "$home/played-header.wav" | tr -d ' ')
        break
    fi
    sleep 0.1
done
[ -n "$channels" ] || fail "the application opened no sound device"
[ "$channels" -eq 2 ] || fail "the application opened $channels output channels instead of 2"

sleep 2
kill -0 "$pid" 2>/dev/null || fail "the application exited on its own after showing its window"

kill -INT "$pid"
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the application did not quit within 10 s of SIGINT"

wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the application quit with status $status"

echo "The Standalone application started, opened a stereo output, showed its window and quit cleanly."
