#!/usr/bin/env bash
# Starts the built Standalone application as a new user would, waits for its window, checks that it is
# still running a few seconds later, then quits it through JUCE's own quit path (SIGINT, as Ctrl-C in a
# terminal) and expects a clean exit. Runs under the caller's X display, or a virtual one when there is none.
# When a sound server is at hand (JACK with its dummy driver, no sound card needed), the application must
# also open a stereo input and a stereo output on it: a processor whose buses are off by default opens none.
set -uo pipefail

binary="$1"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

# A HOME of its own: the application keeps its settings file there.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

jack_pid=""
if command -v jackd >/dev/null 2>&1; then
    # A server of this run's own, which the application finds as the default one.
    export JACK_DEFAULT_SERVER="quorvel-standalone-$$"
    jackd --no-realtime -d dummy -r 48000 -p 256 >"$home/jackd.log" 2>&1 &
    jack_pid=$!
    trap 'kill "$jack_pid" 2>/dev/null; wait "$jack_pid" 2>/dev/null; rm -rf "$home"' EXIT
    for _ in $(seq 1 50); do
        jack_lsp >/dev/null 2>&1 && break
        sleep 0.1
    done
fi

HOME="$home" "$binary" >"$home/output.log" 2>&1 &
pid=$!

fail() {
    echo "FAIL: $*"
    echo "--- application output ---"
    cat "$home/output.log"
    [ -z "$jack_pid" ] || { echo "--- sound server ---"; cat "$home/jackd.log"; jack_lsp -p 2>&1; }
    kill -KILL "$pid" 2>/dev/null
    exit 1
}

window=""
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || fail "the application exited while starting"
    if xwininfo -root -tree 2>/dev/null | grep -q '"Quorvel Tranzel"'; then
        window="shown"
        break
    fi
    sleep 0.1
done
[ -n "$window" ] || fail "no window named \"Quorvel Tranzel\" appeared within 10 s"

sleep 2
kill -0 "$pid" 2>/dev/null || fail "the application exited on its own after showing its window"

if [ -n "$jack_pid" ]; then
    ports=0
    for _ in $(seq 1 50); do
        ports=$(jack_lsp 2>/dev/null | grep -c '^Quorvel Tranzel:' || true)
        [ "$ports" -ge 4 ] && break
        sleep 0.1
    done
    inputs=$(jack_lsp -p 2>/dev/null | grep -A1 '^Quorvel Tranzel:' | grep -c 'properties: input' || true)
    outputs=$(jack_lsp -p 2>/dev/null | grep -A1 '^Quorvel Tranzel:' | grep -c 'properties: output' || true)
    [ "$inputs" -eq 2 ] && [ "$outputs" -eq 2 ] ||
        fail "expected the application to open 2 input and 2 output channels, it opened $inputs and $outputs"
fi

kill -INT "$pid"
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the application did not quit within 10 s of SIGINT"

wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the application quit with status $status"

if [ -n "$jack_pid" ]; then
    echo "The Standalone application started, showed its window, opened a stereo input and output and quit cleanly."
else
    echo "The Standalone application started, showed its window and quit cleanly (no sound server to check its channels)."
fi
