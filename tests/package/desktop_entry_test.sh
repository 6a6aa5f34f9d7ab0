#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks an installed desktop entry: desktop-file-validate accepts it, the command that it starts is the
# installed Standalone application, and its icon is where the desktop's icon theme looks for it.
set -uo pipefail

entry="$1"
command="$2"
icon_dir="$3"

fail() {
    echo "FAIL: $*"
    echo "--- $entry ---"
    cat "$entry" 2>/dev/null
    exit 1
}

[ -f "$entry" ] || fail "there is no desktop entry"
validation="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate rejects it: $validation"
[ -z "$validation" ] || fail "desktop-file-validate complains: $validation"

# The first word of Exec, unquoted, is the program: a bare name is looked up on the PATH of the system
# root it was installed into, a quoted path is taken as it is.
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
case "$exec_line" in
    \"*) program="$(sed 's/^"\([^"]*\)".*/\1/' <<<"$exec_line")" ;;
    *) program="$(dirname "$command")/${exec_line%% *}" ;;
esac
[ "$program" -ef "$command" ] || fail "Exec=$exec_line does not start $command"
[ -x "$command" ] || fail "$command is not executable"

icon="$(sed -n 's/^Icon=//p' "$entry")"
[ -f "$icon_dir/$icon.svg" ] || fail "Icon=$icon is not in $icon_dir"
grep -q '<svg' "$icon_dir/$icon.svg" || fail "$icon_dir/$icon.svg is not an SVG picture"

echo "The desktop entry is valid and starts $command with its icon."
