#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Standalone application where it cannot open a window: with no X display named, with one named that
# does not exist, and with a display but without the X library that JUCE opens for it (hidden by a bind
# mount in a mount namespace of the test's own, which needs root; skipped otherwise). Each time it must
# write one line to standard error that says what is missing, and exit with status 1 instead of crashing.
set -uo pipefail

binary="$1"

failures=0
check() {
    local name="$1" expected="$2"
    shift 2
    local home status
    home="$(mktemp -d)"
    HOME="$home" timeout 20 "$@" >"$home/stdout" 2>"$home/stderr"
    status=$?
    local lines
    lines="$(wc -l <"$home/stderr")"
    if [ "$status" -eq 1 ] && [ "$lines" -eq 1 ] && grep -qF -- "$expected" "$home/stderr" && [ ! -s "$home/stdout" ]; then
        echo "ok: $name: $(cat "$home/stderr")"
    else
        echo "FAIL: $name: status $status (expected 1), $lines lines on standard error (expected one with \"$expected\"):"
        cat "$home/stderr" "$home/stdout"
        failures=$((failures + 1))
    fi
    rm -rf "$home"
}

check "no DISPLAY" "DISPLAY is not set" env -u DISPLAY "$binary"
check "an empty DISPLAY" "DISPLAY is not set" env DISPLAY= "$binary"
check "a DISPLAY with no server" "cannot open the X display \":7391\"" env DISPLAY=:7391 "$binary"

x11="$(ldconfig -p | awk '$1 == "libX11.so.6" && /x86-64|64bit/ { print $NF; exit }')"
[ -n "$x11" ] || x11="$(ldconfig -p | awk '$1 == "libX11.so.6" { print $NF; exit }')"
if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
    echo "SKIP: without libX11: hiding the library needs root and a private mount namespace"
elif [ -z "$x11" ]; then
    echo "SKIP: without libX11: the machine has no libX11.so.6 to hide"
else
    library="$(readlink -f "$x11")"
    check "without libX11 (display ${DISPLAY:-:7391})" "cannot load the X11 library libX11.so.6" \
        unshare -m --propagation private sh -c 'mount --bind /dev/null "$1" && shift && exec "$@"' sh "$library" \
        env DISPLAY="${DISPLAY:-:7391}" "$binary"
fi

[ "$failures" -eq 0 ] || exit 1
echo "Without a display or its library, the Standalone application says why in one line and exits with status 1."
