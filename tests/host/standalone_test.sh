#!/usr/bin/env bash
# Starts the built Standalone application with no audio device, waits for its window, checks that it is
# still running a few seconds later, then quits it through JUCE's own quit path (SIGINT, as Ctrl-C in a
# terminal) and expects a clean exit. Runs under the caller's X display, or a virtual one when there is none.
set -uo pipefail

binary="$1"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

# A HOME of its own: the application keeps its settings file there.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

HOME="$home" "$binary" >"$home/output.log" 2>&1 &
pid=$!

fail() {
    echo "FAIL: $*"
    echo "--- application output ---"
    cat "$home/output.log"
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

kill -INT "$pid"
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the application did not quit within 10 s of SIGINT"

wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the application quit with status $status"

echo "The Standalone application started, showed its window and quit cleanly."
