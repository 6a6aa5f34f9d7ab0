#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The built VST3 and LV2 in Ardour 7, without a display or a sound card: a session with a stereo test
# signal on one track per format and parameter setting, rendered through the plug-in, saved, reopened
# in a second Ardour process and rendered again; then every render is checked sample by sample.
#
# ardour_session_test.sh VST3_BUNDLE LV2_BUNDLE LV2_URI PLUGIN_NAME
set -uo pipefail

vst3_bundle="$(realpath "$1")"
lv2_bundle="$(realpath "$2")"
lv2_uri="$3"
plugin_name="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# Ardour 7.3 now and then dies or hangs while it renders, with or without a plug-in on the track. Such
# a step is run again, but a death only once its backtrace shows that the plug-in had no part in it: no
# frame of the dying thread's backtrace lies in the plug-in's library. A crash in the plug-in fails at
# once; so does a step that finishes with a wrong result, and a death whose backtrace cannot be read.
#
# The backtrace comes from the core that a death leaves in the step's folder where the system writes
# cores there (core_pattern a plain name). Elsewhere (a pipe to a crash collector, a folder of the
# system's) every step runs under gdb, which prints the backtrace when a signal stops the program; a
# death that leaves no core where one was due makes the steps from then on run under gdb too, and is
# run again. QUORVEL_ARDOUR_UNDER_GDB=1 runs every step under gdb on any machine.
step_timeout=90
retries=3

for program in ardour7-lua /usr/lib/ardour7/ardour-vst3-scanner gdb; do
    command -v "$program" >/dev/null || { echo "FAIL: $program is missing (scripts/install-deps.sh installs it)"; exit 1; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-ardour.XXXXXX")"
keep_work=1
trap '[ "$keep_work" -eq 0 ] && rm -rf "$work"' EXIT

# A dying step leaves a core in the folder it runs in, if the system writes cores there: core_pattern
# is then a name without a folder, in which every %-specifier becomes part of the name.
ulimit -c unlimited 2>/dev/null || ulimit -c "$(ulimit -H -c)"
core_pattern="$(cat /proc/sys/kernel/core_pattern 2>/dev/null)"
core_glob=""
case "$core_pattern" in
    "" | "|"* | */*) ;;
    *) core_glob="$(printf '%s' "$core_pattern" | sed 's/%./*/g')*" ;;
esac
under_gdb=0
if [ -z "$core_glob" ] || [ "$(ulimit -c)" = 0 ] || [ "${QUORVEL_ARDOUR_UNDER_GDB:-0}" = 1 ]; then
    under_gdb=1
fi

# Ardour reads and writes its configuration and caches here, and finds no plug-in of the user's.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
# Ardour's Lua tool finds a VST3 only in its search path, and only once Ardour's scanner has cached it.
export LV2_PATH VST3_PATH
LV2_PATH="$(dirname "$lv2_bundle")"
VST3_PATH="$(dirname "$vst3_bundle")"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/ardour7/scripts" "$XDG_CACHE_HOME"
cp "$here/test_signal.lua" "$XDG_CONFIG_HOME/ardour7/scripts/"

# gdb's lines about the dying thread, from its output: the signal, the backtrace and each frame in either
# bundle, listed after it as "in the plug-in:".
trace_lines() {
    awk '/^Program (terminated|received)/ { print } /^backtrace:$/ { shown = 1; next } shown && /^(#|in the plug-in:)/'
}

# The backtrace of the thread that died, from the core that a step left in FOLDER (then removed);
# PROGRAM is the binary that ran. Fails when there is no core.
backtrace_from_core() {
    local program="$1" folder="$2" core
    [ -n "$core_glob" ] || return 2
    core="$(find "$folder" -maxdepth 1 -type f -name "$core_glob" -print -quit)"
    [ -n "$core" ] || return 2
    gdb -batch -nx -q -ex "set pagination off" -ex 'echo backtrace:\n' -ex bt -x "$here/plugin_frames.py" \
        "$program" "$core" 2>&1 | trace_lines
    rm -f "$core"
}

# Put before a command, runs it under gdb (traced_run.py), which follows it through the programs that it
# executes (a shell script's among them); the exit status is the command's, 128 + the signal's number for
# a death.
# shellcheck disable=SC2016 # the inner shell expands the arguments
under_gdb_command=(gdb -batch -nx -q -x "$here/traced_run.py" --args /bin/bash -c 'exec "$0" "$@"')
export QUORVEL_BUNDLES="$vst3_bundle:$lv2_bundle"

# Runs a step of Ardour's: PROGRAM (the binary that the command runs, for its backtrace), then the
# command. Again after a hang, or after a death outside the plug-in, at most $retries more times.
run_step() {
    local name="$1" prepare="$2" program="$3"
    shift 3
    local attempt status folder trace runner
    for ((attempt = 0; attempt <= retries; attempt++)); do
        $prepare
        folder="$work/run/${name// /-}.$attempt"
        mkdir -p "$folder"
        runner=()
        [ "$under_gdb" -eq 1 ] && runner=("${under_gdb_command[@]}")
        (cd "$folder" && exec timeout --kill-after=10 "$step_timeout" "${runner[@]}" "$@") >"$work/$name.log" 2>&1
        status=$?
        if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
            echo "RETRY: $name hung for ${step_timeout} s (attempt $((attempt + 1)))"
        elif [ "$status" -gt 128 ]; then
            tail -n 5 "$work/$name.log"
            if [ "$under_gdb" -eq 1 ]; then
                trace="$(trace_lines <"$work/$name.log")"
            elif ! trace="$(backtrace_from_core "$program" "$folder")"; then
                echo "RETRY: $name died by signal $((status - 128)) and left no core to show whose crash it was"
                echo "       (core_pattern \"$core_pattern\", ulimit -c $(ulimit -c)); steps run under gdb from now on"
                under_gdb=1
                continue
            fi
            if ! grep -q '^#0 ' <<<"$trace"; then
                echo "FAIL: $name died by signal $((status - 128)), and gdb read no backtrace of it:"
                echo "$trace"
                echo "Files kept in $work"
                exit 1
            fi
            if grep -q '^in the plug-in:' <<<"$trace"; then
                echo "FAIL: $name crashed in the plug-in (signal $((status - 128))); the dying thread's backtrace:"
                echo "$trace"
                echo "Files kept in $work"
                exit 1
            fi
            echo "RETRY: $name died by signal $((status - 128)) outside the plug-in (attempt $((attempt + 1))); the dying thread's backtrace:"
            echo "$trace" | head -n 12
            continue
        else
            grep -v -e '^Butler drops pool trash' -e '^\[WARNING\]: No synth for midi-audition' \
                -e '^\[Thread debugging using libthread_db' -e '^Using host libthread_db' -e '^process [0-9]* is executing new program' \
                -e '^\[Inferior [0-9]* (process [0-9]*) exited' -e '^BFD: ' -e '^warning: .*/usr/lib/debug/' "$work/$name.log"
            [ "$status" -eq 0 ] || { echo "FAIL: $name exited with status $status; files kept in $work"; exit 1; }
            return 0
        fi
        tail -n 5 "$work/$name.log"
    done
    echo "FAIL: $name did not finish in $((retries + 1)) attempts; files kept in $work"
    exit 1
}

fresh_session() { rm -rf "$work/first"; }
# Each attempt opens an untouched copy of the saved session, in a folder of the same name elsewhere.
copy_session() {
    rm -rf "$work/second"
    mkdir "$work/second"
    cp -a "$work/first/tranzel" "$work/second/"
}
nothing() { :; }

# Ardour takes its scanner's cache for stale unless it is newer, in whole seconds, than the bundle,
# and the scanner dates the cache at the moment of the scan: a bundle built this second must age first.
newest_in_bundle="$(find "$vst3_bundle" -printf '%Ts\n' | sort -n | tail -n 1)"
while [ "$(date +%s)" -le "$newest_in_bundle" ]; do
    sleep 0.2
done

start=$SECONDS
run_step "VST3 scan" nothing /usr/lib/ardour7/ardour-vst3-scanner env LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f -v "$vst3_bundle"
run_step "new session" fresh_session /usr/lib/ardour7/luasession ardour7-lua "$here/session.lua" create "$work/first/tranzel" "$work/created.tsv" "$plugin_name" "$lv2_uri"
run_step "reopened session" copy_session /usr/lib/ardour7/luasession ardour7-lua "$here/session.lua" reopen "$work/second/tranzel" "$work/reopened.tsv" "$plugin_name" "$lv2_uri"
if grep -qF "$work/first/" "$work/reopened.tsv"; then
    echo "FAIL: the reopened session read audio from the folder it was saved in; files kept in $work"
    exit 1
fi
run_step "check" nothing /usr/lib/ardour7/luasession ardour7-lua "$here/check.lua" "$work/created.tsv" "$work/reopened.tsv"

echo "Ardour renders the VST3 and the LV2 as expected, before and after reopening ($((SECONDS - start)) s)."
keep_work=0
