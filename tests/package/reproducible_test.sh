#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes the release twice from the tree's last commit, each time with scripts/package.sh in a fresh clone,
# the two clones in folders of different names and depths and made one after the other, and requires the
# two .deb and the two .tar.gz to be the same to the byte. When they differ, diffoscope shows where.
# Uncommitted changes are not part of a release, so they are not part of this test either.
set -uo pipefail

source_tree="$1"

fail() {
    echo "FAIL: $*"
    exit 1
}

commit="$(git -C "$source_tree" rev-parse HEAD)" || fail "$source_tree is not a git checkout"
work="$(mktemp -d /var/tmp/quorvel-reproducible.XXXXXX)"
trap 'rm -rf "$work"' EXIT

make_release() {
    local clone="$1"
    mkdir -p "$(dirname "$clone")"
    git clone -q --no-checkout "$source_tree" "$clone" && git -C "$clone" checkout -q --detach "$commit" ||
        fail "cannot clone $commit into $clone"
    echo "== scripts/package.sh in $clone ($(date -u +%H:%M:%S))" >&2
    "$clone/scripts/package.sh" >"$clone.log" 2>&1 || {
        tail -n 40 "$clone.log"
        fail "scripts/package.sh failed in $clone"
    }
    (cd "$clone/build/package/packages" && ls -1 -- *.deb *.tar.gz)
}

first="$work/first/quorvel-tranzel"
second="$work/a/much/longer/path/to/the/second/clone"
first_files="$(make_release "$first")" || exit 1
sleep 2
second_files="$(make_release "$second")" || exit 1
echo "$first_files"
[ "$first_files" = "$second_files" ] || fail "the two releases hold different files: $first_files / $second_files"

different=()
while read -r file; do
    if cmp -s "$first/build/package/packages/$file" "$second/build/package/packages/$file"; then
        echo "identical: $file ($(sha256sum <"$first/build/package/packages/$file" | cut -c1-16)...)"
    else
        different+=("$file")
        if command -v diffoscope >/dev/null; then
            diffoscope --text - "$first/build/package/packages/$file" "$second/build/package/packages/$file" | head -n 200
        fi
    fi
done <<<"$first_files"

[ "${#different[@]}" -eq 0 ] || fail "the two releases of $commit differ: ${different[*]}"
echo "Two releases of $commit, made in two clones at different times, are identical."
