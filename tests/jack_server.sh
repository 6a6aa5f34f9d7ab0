# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# A dummy JACK server of a test's own (no sound card), sourced by the tests that run one.
#
# JACK keeps one table of the servers on a machine, eight at most. A server that is killed, or that is
# stopped while it hangs, leaves its entry behind, and only a later server of the same name takes it
# back; with a new name for every run the table would fill up and JACK tests would fail from then on.
# So a test takes a name of a small set, and holds it: a lock file per name beside JACK's own table
# (/dev/shm), locked by the server for as long as it runs, so that no other run on the machine starts a
# server of that name meanwhile, however far the two have come. The lock goes with the server's last
# file descriptor, when it ends in whatever way; a name whose server left an entry behind is then free
# again, and the next server of that name takes the entry back. Names still served by a program that
# takes no lock are skipped too.
#
# start_jack_server LOG: starts jackd on the dummy backend (48 kHz, 1024 frames), exports
# JACK_DEFAULT_SERVER for the test's clients and sets jack_server_pid; waits up to 60 s for a free name
# and returns 1 when none comes free or the server does not answer within 20 s.
start_jack_server() {
    local log="$1" slot lock_fd locks="/dev/shm"
    [ -d "$locks" ] && [ -w "$locks" ] || locks="${TMPDIR:-/tmp}"
    export JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1
    jack_server_pid=""
    for _ in $(seq 1 60); do
        for slot in 1 2 3 4; do
            export JACK_DEFAULT_SERVER="quorvel-test-$slot"
            # Another user's lock file cannot be opened for writing: that name is taken.
            { exec {lock_fd}>>"$locks/$JACK_DEFAULT_SERVER.lock"; } 2>/dev/null || continue
            chmod a+rw "$locks/$JACK_DEFAULT_SERVER.lock" 2>/dev/null
            if ! flock -n "$lock_fd" || jack_lsp >/dev/null 2>&1; then
                exec {lock_fd}>&-
                continue
            fi
            # The server inherits the locked descriptor; this shell lets its own go, and so does every
            # program that it starts later.
            jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 1024 >"$log" 2>&1 &
            jack_server_pid=$!
            exec {lock_fd}>&-
            for _ in $(seq 1 200); do
                kill -0 "$jack_server_pid" 2>/dev/null || return 1
                jack_lsp >/dev/null 2>&1 && return 0
                sleep 0.1
            done
            return 1
        done
        sleep 1
    done
    echo "every JACK server name of the tests was in use for 60 s" >>"$log"
    return 1
}
