#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is needed, builds everything and runs every test. Fails when any test fails or none ran.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

"$root/scripts/install-deps.sh"

# Every process that the run starts from here on carries the run's mark in its environment, so that the
# run can tell at its end that none of its own is left (a display, a window manager, a host, a JACK
# server), without taking anything else that runs on the machine for its own.
QUORVEL_TEST_RUN="$$-$(date +%s%N)"
export QUORVEL_TEST_RUN

# "PID COMMAND" of each process that carries the mark; the search itself does not.
processes_left() {
    local environ pids=()
    for environ in $(env -u QUORVEL_TEST_RUN grep -lsxzF "QUORVEL_TEST_RUN=$QUORVEL_TEST_RUN" /proc/[0-9]*/environ); do
        environ="${environ#/proc/}"
        pids+=("${environ%/environ}")
    done
    [ "${#pids[@]}" -eq 0 ] || ps -o pid=,args= -p "$(
        IFS=,
        echo "${pids[*]}"
    )" || true
}

# A test that ends at its timeout takes its processes with it, and they may need a moment to go. Those
# still there after 10 s fail the run, which lists and then ends them.
check_processes_left() {
    local left="" deadline=$((SECONDS + 10))
    while :; do
        left="$(processes_left)"
        [ -z "$left" ] && return 0
        [ "$SECONDS" -lt "$deadline" ] || break
        sleep 0.5
    done
    echo "FAIL: processes that the tests started are still running:"
    echo "$left"
    awk '{ print $1 }' <<<"$left" | xargs -r kill -KILL 2>/dev/null
    return 1
}
# A run that fails on its way checks too.
exit_checking_processes() {
    local status=$?
    check_processes_left || status=1
    exit "$status"
}
trap exit_checking_processes EXIT

# The Release build below is the one the release packages are made from, so it is built as
# scripts/package.sh builds a release: with the time of the commit (cmake/Reproducible.cmake).
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct 2>/dev/null)"; then
    export SOURCE_DATE_EPOCH
fi

# Every build compiles through ccache (cmake/Ccache.cmake), so a second run, or a clone in another
# folder, compiles only what changed. This run's own hits and misses are counted apart from the cache's.
mkdir -p "$root/build"
export CCACHE_STATSLOG="$root/build/ccache-stats.log"
rm -f "$CCACHE_STATSLOG"

# Each stage says how long it took, and the run ends with all of them.
stage_start=$SECONDS
timings=()
stage_took() {
    timings+=("$1: $((SECONDS - stage_start)) s")
    echo "== ${timings[-1]}"
    stage_start=$SECONDS
}

# The editor tests need an X display, so ctest runs inside a virtual one. Without -noreset the display
# resets whenever its last client leaves: a test program connecting meanwhile now and then fails to
# connect or loses its connection (a death by SIGPIPE before its first test), and each waits for the reset.
with_display() {
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
}
stage_took "dependencies"

# Every file says under which licence and whose copyright it is (REUSE.toml for those that cannot).
reuse --root "$root" lint
stage_took "licences"

# The unit tests and the tests that load the built plug-ins, in Release as users get it.
release="$root/build/test-release"
cmake -S "$root" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$release" --parallel "$jobs"
stage_took "Release build"

# The Release tests spend most of their time waiting (on the virtual display, on Ardour's sessions), so
# the next stage's build compiles beside them; their output follows once both are done.
release_log="$release/Testing/test-run.log"
mkdir -p "$release/Testing"
with_display ctest --test-dir "$release" --no-tests=error --output-on-failure --parallel "$jobs" \
    >"$release_log" 2>&1 &
release_tests=$!

# The unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and every fuzzer's corpus.
# One clang build serves both: every object carries the sanitizers and libFuzzer's coverage, and only
# the test executables and the fuzzers are built. tests/lsan.supp holds the leaks of system libraries.
# This build keeps JUCE's assertions (cmake/Assertions.cmake): a jassert that fails fails the tests.
sanitizers="$root/build/test-asan"
build_status=0
{
    cmake -S "$root" -B "$sanitizers" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DQUORVEL_SANITIZERS=address,undefined \
        -DQUORVEL_ASSERTIONS=ON -DQUORVEL_BUILD_FUZZERS=ON -DQUORVEL_BUILD_HOST_TESTS=OFF &&
        cmake --build "$sanitizers" --parallel "$jobs" --target QuorvelTests QuorvelFocusTests QuorvelThreadTests StateFuzzer ValueTextFuzzer
} || build_status=$?

tests_status=0
wait "$release_tests" || tests_status=$?
cat "$release_log"
[ "$tests_status" -eq 0 ] || exit "$tests_status"
[ "$build_status" -eq 0 ] || exit "$build_status"
# The release packages that the package tests made from this build and checked (cmake/Packaging.cmake).
for package in "$release"/packages/*.deb "$release"/packages/*.tar.gz; do
    echo "Release package: $(basename "$package"), $(stat -c %s "$package") bytes"
done
stage_took "Release tests, with the sanitizer build beside them"

export UBSAN_OPTIONS="print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
with_display ctest --test-dir "$sanitizers" --label-exclude fuzzing --no-tests=error --output-on-failure \
    --parallel "$jobs"
stage_took "AddressSanitizer and UndefinedBehaviorSanitizer unit tests with assertions, fuzz corpora"

# A bounded fuzzing session per fuzzer, side by side. A crash fails the run and leaves its input in
# build/test-asan/fuzz/<fuzzer>-artifacts/; fuzz/README.md says how to keep it as a regression case.
ctest --test-dir "$sanitizers" --label-regex fuzzing --no-tests=error --output-on-failure --parallel "$jobs"
grep -hE "Testing: .*Session|number_of_executed_units" "$sanitizers/Testing/Temporary/LastTest.log" || true
stage_took "fuzzing"

# The thread test under ThreadSanitizer, in a build of its own that compiles only that test.
threads="$root/build/test-tsan"
cmake -S "$root" -B "$threads" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DQUORVEL_SANITIZERS=thread \
    -DQUORVEL_BUILD_HOST_TESTS=OFF
cmake --build "$threads" --parallel "$jobs" --target QuorvelThreadTests
with_display ctest --test-dir "$threads" --label-regex threads --no-tests=error --output-on-failure
stage_took "ThreadSanitizer build and thread test"

trap - EXIT
check_processes_left
echo "No process that the tests started is left."

printf '%s\n' "${timings[@]}"
echo "Compiler cache, this run:"
ccache --show-log-stats | grep -E "Hits|Misses|Uncacheable" || true
echo "All tests passed."
