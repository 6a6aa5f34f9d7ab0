#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Every library that the binaries name without linking it, which JUCE opens with dlopen and which
# dpkg-shlibdeps therefore cannot see, must be in the packaging's table of opened libraries, where each
# has its package and the reason why the package depends on it, recommends it or does without it.
# A JUCE that opens one more library fails here until the table says what to do with it.
set -uo pipefail

root="$1"
shift
declared=("$@")

fail() {
    echo "FAIL: $*"
    exit 1
}

binaries=()
while IFS= read -r -d '' binary; do
    binaries+=("$binary")
done < <(find "$root/usr/lib/vst3" "$root/usr/lib/lv2" -name '*.so' -print0)
binaries+=("$root/usr/bin/quorvel-tranzel")
[ "${#binaries[@]}" -eq 3 ] || fail "expected three binaries in $root, found ${#binaries[@]}"

unknown=()
for binary in "${binaries[@]}"; do
    linked="$(readelf --dynamic --wide "$binary" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')"
    named="$(strings -a "$binary" | grep -oE '^lib[A-Za-z0-9_+-]+\.so(\.[0-9]+)*$' | sort -u)"
    for soname in $named; do
        grep -qxF "$soname" <<<"$linked" && continue
        known=false
        for entry in "${declared[@]}"; do
            [ "$entry" = "$soname" ] && known=true
        done
        [ "$known" = true ] || unknown+=("${binary#"$root"}: $soname")
        echo "${binary#"$root"} opens $soname"
    done
done

[ "${#unknown[@]}" -eq 0 ] || fail "libraries opened at run time that the packaging does not list: ${unknown[*]}"
echo "Every library the binaries open at run time is in the packaging's table."
