# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# A dummy JACK server of a test's own (no sound card), sourced by the tests that run one.
#
# JACK keeps one table of the servers on a machine, eight at most. A server that is killed, or that is
# stopped while it hangs, leaves its entry behind, and only a later server of the same name takes it
# back; with a new name for every run the table would fill up and JACK tests would fail from then on.
# So a test takes the first name of a small set that no running server has.
#
# start_jack_server LOG: starts jackd on the dummy backend (48 kHz, 1024 frames), exports
# JACK_DEFAULT_SERVER for the test's clients and sets jack_server_pid; returns 1 when every name is in
# use or the server does not answer within 20 s.
start_jack_server() {
    local log="$1" slot
    export JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1
    for slot in 1 2 3 4; do
        export JACK_DEFAULT_SERVER="quorvel-test-$slot"
        jack_lsp >/dev/null 2>&1 && continue
        jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 1024 >"$log" 2>&1 &
        jack_server_pid=$!
        # A server that another test started meanwhile under the same name makes this one give up at once.
        for _ in $(seq 1 200); do
            kill -0 "$jack_server_pid" 2>/dev/null || break
            jack_lsp >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        kill -0 "$jack_server_pid" 2>/dev/null && return 1
        wait "$jack_server_pid" 2>/dev/null
    done
    return 1
}
