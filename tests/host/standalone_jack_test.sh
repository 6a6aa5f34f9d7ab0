#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the built Standalone application on a JACK server of its own (the dummy backend, no sound card):
# the application must register two input and two output ports, and a probe client plays a signal into
# its inputs and checks that its outputs carry that signal as the effect processed it. The application's
# settings file selects JACK and unmutes the input (JUCE's Standalone mutes it by default, against
# feedback). Runs under the caller's X display, or a virtual one when there is none.
# Usage: standalone_jack_test.sh STANDALONE PROBE
set -uo pipefail

binary="$1"
probe="$2"
client="Quorvel Tranzel"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

for tool in jackd jack_lsp; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs jackd2)"; exit 1; }
done

# shellcheck source=../jack_server.sh
source "$(dirname "${BASH_SOURCE[0]}")/../jack_server.sh"

home="$(mktemp -d)"
jack_server_pid=""
app_pid=""

# The application first, then the server, which then stops cleanly.
cleanup() {
    for pid in $app_pid $jack_server_pid; do
        kill -TERM "$pid" 2>/dev/null
        for _ in $(seq 1 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null
    done
    rm -rf "$home"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "--- jackd output ---"
    cat "$home/jackd.log"
    echo "--- application output ---"
    cat "$home/output.log" 2>/dev/null
    exit 1
}

# Polls a command until it succeeds, at most $1 tenths of a second.
wait_for() {
    local tenths="$1"
    shift
    for _ in $(seq 1 "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

start_jack_server "$home/jackd.log" || fail "no JACK server of the test's own started"

# The application's settings, where it keeps them: JACK as the device, the input not muted.
mkdir -p "$home/.config"
cat >"$home/.config/$client.settings" <<'SETTINGS'
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="48000.0" audioDeviceBufferSize="1024"/>
  </VALUE>
  <VALUE name="shouldMuteInput" val="0"/>
</PROPERTIES>
SETTINGS

HOME="$home" "$binary" >"$home/output.log" 2>&1 &
app_pid=$!

ports_of() {
    jack_lsp -p 2>/dev/null | awk -v prefix="$client:" '
        index ($0, prefix) == 1 { port = $0; next }
        port != "" && /properties:/ { print port, ($0 ~ /input/ ? "input" : "output"); port = "" }'
}

has_four_ports() {
    kill -0 "$app_pid" 2>/dev/null || fail "the application exited while starting"
    [ "$(ports_of | wc -l)" -ge 4 ]
}

wait_for 150 has_four_ports || fail "the application registered no four JACK ports within 15 s: $(ports_of)"
ports="$(ports_of)"
echo "$ports"
[ "$(grep -c ' input$' <<<"$ports")" -eq 2 ] || fail "not two input ports"
[ "$(grep -c ' output$' <<<"$ports")" -eq 2 ] || fail "not two output ports"

"$probe" "$client" || fail "the audio did not come through the application"

kill -0 "$app_pid" 2>/dev/null || fail "the application exited"
echo "The Standalone application ran on JACK with two inputs and two outputs and processed audio through them."
