#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Gives every file of the project that has none yet its licence and copyright in the REUSE form: an
# SPDX header where the file can take a comment, and .reuse/dep5 for pictures, data and the formats that
# cannot. Safe to run again after new files arrive; `reuse lint` then checks the whole tree.
set -euo pipefail

# The whole script is read before it runs (a function, called on the line that exits), since it
# annotates itself as well.
main() {
    local root
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    cd "$root"

    local annotate=(reuse annotate --copyright "Quorvel" --license GPL-3.0-or-later --year 2026 --skip-existing)

    # What .reuse/dep5 covers, and the licence texts themselves.
    local covered=(':!:LICENSES/**' ':!:.reuse/**' ':!:fuzz/corpus/**' ':!:*.png' ':!:packaging/quorvel-tranzel.svg'
        ':!:packaging/changelog' ':!:packaging/copyright' ':!:packaging/*.in')

    # Files that reuse knows by their names.
    git ls-files -z -- . "${covered[@]}" | xargs -0 -r "${annotate[@]}" --skip-unrecognised

    # Files with '#' comments that reuse does not know by their names: scripts without an extension, the
    # format settings, the sanitizer's suppressions, the fuzzer's dictionary, the desktop entry.
    git ls-files -z -- '.ci/*' '.clang-format' '*.supp' '*.dict' '*.desktop' | xargs -0 -r "${annotate[@]}" --style python

    # The linker's version scripts take block comments.
    git ls-files -z -- '*.map' | xargs -0 -r "${annotate[@]}" --style css

    reuse lint
}

main "$@"; exit
