#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs Quorvel Tranzel from this unpacked release into the user's own folders, no root needed:
#   ./install.sh              the VST3 into ~/.vst3, the LV2 into ~/.lv2, the Standalone application as
#                             ~/.local/bin/quorvel-tranzel with a desktop entry and an icon
#   ./install.sh --uninstall  removes all of it again, and the folders that installing created
# What was installed, and which folders installing created, is kept in a list beside the desktop entry's
# data, so that removing takes away exactly that, from this release or from a newer one.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
data_home="${XDG_DATA_HOME:-$HOME/.local/share}"

vst3_dir="$HOME/.vst3"
lv2_dir="$HOME/.lv2"
bin_dir="$HOME/.local/bin"
applications_dir="$data_home/applications"
icons_dir="$data_home/icons/hicolor/scalable/apps"
record_dir="$data_home/quorvel-tranzel"
record="$record_dir/installed"

vst3="$vst3_dir/Quorvel Tranzel.vst3"
lv2="$lv2_dir/Quorvel Tranzel.lv2"
command="$bin_dir/quorvel-tranzel"
desktop_entry="$applications_dir/quorvel-tranzel.desktop"
icon="$icons_dir/quorvel-tranzel.svg"

usage() {
    echo "usage: $0 [--uninstall]" >&2
    exit 2
}

# The record holds one line per item: "dir<TAB>path" for a folder that installing created, in the
# order of creation, and "file<TAB>path" for an installed file or bundle.
created_dirs=()

make_dir() {
    local dir="$1"
    [ -d "$dir" ] && return
    make_dir "$(dirname "$dir")"
    mkdir "$dir"
    created_dirs+=("$dir")
}

# A path as the desktop entry's Exec key quotes it: the string escapes first, then the quoting's own.
desktop_exec_quoted() {
    local path="$1"
    path="${path//\\/\\\\\\\\}"
    path="${path//\"/\\\\\"}"
    path="${path//\`/\\\\\`}"
    path="${path//\$/\\\\\$}"
    path="${path//%/%%}"
    printf '"%s"' "$path"
}

install_release() {
    for artefact in "Quorvel Tranzel.vst3" "Quorvel Tranzel.lv2" quorvel-tranzel quorvel-tranzel.desktop quorvel-tranzel.svg; do
        [ -e "$here/$artefact" ] || { echo "$here/$artefact is missing: is this an unpacked release?" >&2; exit 1; }
    done

    # Folders created by an earlier install stay on the record, so that removing takes them too.
    if [ -f "$record" ]; then
        while IFS=$'\t' read -r kind path; do
            [ "$kind" = dir ] && created_dirs+=("$path")
        done <"$record"
    fi

    for dir in "$vst3_dir" "$lv2_dir" "$bin_dir" "$applications_dir" "$icons_dir" "$record_dir"; do
        make_dir "$dir"
    done

    rm -rf "$vst3" "$lv2"
    cp -R "$here/Quorvel Tranzel.vst3" "$vst3"
    cp -R "$here/Quorvel Tranzel.lv2" "$lv2"
    install -m 755 "$here/quorvel-tranzel" "$command"
    install -m 644 "$here/quorvel-tranzel.svg" "$icon"

    # The desktop's session may not have ~/.local/bin on its PATH, so the entry names the command in full.
    local exec_line
    exec_line="Exec=$(desktop_exec_quoted "$command")"
    while IFS= read -r line; do
        case "$line" in
            Exec=*) printf '%s\n' "$exec_line" ;;
            *) printf '%s\n' "$line" ;;
        esac
    done <"$here/quorvel-tranzel.desktop" >"$desktop_entry"
    chmod 644 "$desktop_entry"

    {
        for dir in "${created_dirs[@]}"; do
            printf 'dir\t%s\n' "$dir"
        done
        for file in "$vst3" "$lv2" "$command" "$desktop_entry" "$icon"; do
            printf 'file\t%s\n' "$file"
        done
    } >"$record"

    echo "Installed:"
    echo "  VST3:          $vst3"
    echo "  LV2:           $lv2"
    echo "  Standalone:    $command"
    echo "  desktop entry: $desktop_entry"
    echo "Remove it again with: $0 --uninstall"

    case ":$PATH:" in
        *":$bin_dir:"*) ;;
        *) echo "Note: $bin_dir is not on your PATH; start the application from the desktop's menu or as $command." ;;
    esac
}

uninstall_release() {
    if [ ! -f "$record" ]; then
        echo "Nothing to remove: $record, the list of what was installed, does not exist."
        return
    fi

    local dirs=() files=()
    while IFS=$'\t' read -r kind path; do
        case "$kind" in
            dir) dirs+=("$path") ;;
            file) files+=("$path") ;;
        esac
    done <"$record"

    for file in "${files[@]}"; do
        if [ -e "$file" ] || [ -L "$file" ]; then
            rm -rf "$file"
            echo "Removed $file"
        fi
    done
    rm -f "$record"

    # Newest first, so that a folder's own folders go before it; a folder that holds anything else stays.
    for ((index = ${#dirs[@]} - 1; index >= 0; --index)); do
        rmdir "${dirs[index]}" 2>/dev/null || true
    done
    rmdir "$record_dir" 2>/dev/null || true
}

case "${1:-}" in
    "") install_release ;;
    --uninstall) uninstall_release ;;
    *) usage ;;
esac
