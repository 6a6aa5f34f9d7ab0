# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by gdb on a core after its backtrace: marks each frame of the dying thread that lies in a
# library inside one of the bundles named in QUORVEL_BUNDLES (colon-separated folders).
import os

import gdb

bundles = [os.path.realpath(b) + os.sep for b in os.environ.get("QUORVEL_BUNDLES", "").split(":") if b]
frame, number = gdb.newest_frame(), 0
while frame is not None:
    library = gdb.solib_name(frame.pc())
    if library and any(os.path.realpath(library).startswith(b) for b in bundles):
        print("in the plug-in: frame #%d %s in %s" % (number, frame.name() or "??", library))
    try:
        frame, number = frame.older(), number + 1
    except gdb.error:
        break
