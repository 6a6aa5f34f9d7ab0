#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks the built LV2 bundle with lilv, the library most LV2 hosts use: the bundle's Turtle must load
# without a complaint, describe the plug-in under its URI and name, and declare a stereo pair of audio ports;
# and it must be valid against the LV2 schemas (lv2_validate).
set -uo pipefail

bundle="$1"
uri="$2"
version="$3"

export LV2_PATH
LV2_PATH="$(dirname "$bundle")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    echo "--- lv2info output ---"
    cat "$work/info.txt" "$work/errors.txt" 2>/dev/null
    exit 1
}

lv2ls >"$work/list.txt" 2>&1 || fail "lv2ls failed"
[ "$(grep -cxF "$uri" "$work/list.txt")" -eq 1 ] || fail "lv2ls does not list <$uri> exactly once: $(cat "$work/list.txt")"

lv2info "$uri" >"$work/info.txt" 2>"$work/errors.txt" || fail "lv2info failed on <$uri>"
[ ! -s "$work/errors.txt" ] || fail "lilv reported problems while reading the bundle"

grep -qE '^[[:space:]]*Name:[[:space:]]+Quorvel Tranzel$' "$work/info.txt" || fail "the plug-in is not named Quorvel Tranzel"
grep -qE '^[[:space:]]*Class:[[:space:]]+Plugin$' "$work/info.txt" || fail "the plug-in has no class"
# With the LV2 core's classes at hand, hosts sort it under Utility (no other type of ours passes for a class).
if [ -d /usr/lib/lv2/core.lv2 ]; then
    LV2_PATH="$LV2_PATH:/usr/lib/lv2" lv2info "$uri" >"$work/info-with-core.txt" 2>/dev/null || true
    grep -qE '^[[:space:]]*Class:[[:space:]]+Utility Plugin$' "$work/info-with-core.txt" \
        || fail "hosts with the LV2 core do not see a utility plug-in"
fi

audio_in=$(grep -A1 'lv2core#AudioPort' "$work/info.txt" | grep -c 'lv2core#InputPort')
audio_out=$(grep -A1 'lv2core#AudioPort' "$work/info.txt" | grep -c 'lv2core#OutputPort')
[ "$audio_in" -eq 2 ] && [ "$audio_out" -eq 2 ] || fail "expected 2 audio inputs and 2 outputs, found $audio_in and $audio_out"

# The version travels as the release's revision and as LV2's minor.micro pair (JUCE's own LV2 host reads
# neither and lists every LV2 plug-in with an empty version).
grep -qF "doap:revision \"$version\"" "$bundle"/*.ttl || fail "the bundle does not give the release $version"
grep -qE "lv2:microVersion $version ;" "$bundle"/*.ttl || fail "the bundle does not give the micro version $version"

# A maintainer's address is a mailto: URI or absent; an empty one reads as the bundle's own folder.
bad_mbox="$(grep -ohE 'foaf:mbox <[^>]*>' "$bundle"/*.ttl | grep -vE '^foaf:mbox <mailto:[^>]+>$')"
[ -z "$bad_mbox" ] || fail "the bundle gives the maintainer's address as $bad_mbox"

# The Turtle against the LV2 schemas, where lv2_validate is installed (the build machine always has it;
# the minimal system the package test installs into has only lilv's tools).
if ! command -v lv2_validate >/dev/null; then
    echo "lilv reads <$uri> from $bundle without complaint (lv2_validate is not installed here)."
    exit 0
fi
# It splits its arguments at spaces, and the bundle's name has one.
mkdir "$work/turtle"
cp "$bundle"/*.ttl "$work/turtle/"
lv2_validate "$work"/turtle/*.ttl >"$work/validate.txt" 2>&1 || fail "lv2_validate failed: $(grep -v '^Skipping' "$work/validate.txt")"
grep -q '^Found 0 errors' "$work/validate.txt" || fail "lv2_validate: $(grep -v '^Skipping' "$work/validate.txt")"
if grep -qi 'warning' "$work/validate.txt"; then
    fail "lv2_validate warns: $(grep -i 'warning' "$work/validate.txt")"
fi

echo "lilv reads <$uri> from $bundle without complaint, and lv2_validate finds its Turtle valid."
