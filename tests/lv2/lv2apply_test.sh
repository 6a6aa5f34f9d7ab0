#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# lilv's lv2apply renders a stereo file through the built LV2 with To Mid-Side switched on by its control
# port: the output must be L + R on the left and R - L on the right, and all switches off must give the
# input back.
#
# lv2apply_test.sh LV2_BUNDLE LV2_URI
set -uo pipefail

bundle="$1"
uri="$2"

export LV2_PATH
LV2_PATH="$(dirname "$bundle")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    cat "$work/lv2apply.log" 2>/dev/null
    exit 1
}

# A 16-bit stereo file of small values, so that sums and differences stay exact in 16 bits.
python3 - "$work/in.wav" <<'PY' || fail "cannot write the input file"
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as f:
    f.setnchannels(2)
    f.setsampwidth(2)
    f.setframerate(48000)
    frames = b"".join(struct.pack("<hh", int(8000 * math.sin(i * 0.05)), int(6000 * math.cos(i * 0.031)) - 1000)
                      for i in range(20000))
    f.writeframes(frames)
PY

compare() {
    python3 - "$work/in.wav" "$1" "$2" <<'PY'
import struct, sys, wave
def frames(path):
    with wave.open(path, "rb") as f:
        if f.getnchannels() != 2 or f.getsampwidth() != 2:
            sys.exit(f"{path}: not 16-bit stereo")
        data = f.readframes(f.getnframes())
    return [struct.unpack_from("<hh", data, 4 * i) for i in range(len(data) // 4)]
source, output, mode = frames(sys.argv[1]), frames(sys.argv[2]), sys.argv[3]
if len(source) != len(output):
    sys.exit(f"{len(output)} frames out for {len(source)} in")
for i, ((l, r), (ol, or_)) in enumerate(zip(source, output)):
    expected = (l + r, r - l) if mode == "to-mid-side" else (l, r)
    # The file's 16 bits and the plug-in's floats meet in a conversion that may round by one step.
    if abs(ol - expected[0]) > 1 or abs(or_ - expected[1]) > 1:
        sys.exit(f"frame {i}: {(ol, or_)} where {expected} was expected ({mode})")
PY
}

lv2apply -i "$work/in.wav" -o "$work/through.wav" "$uri" >"$work/lv2apply.log" 2>&1 ||
    fail "lv2apply failed with every switch off"
result="$(compare "$work/through.wav" through 2>&1)" || fail "every switch off: $result"

lv2apply -i "$work/in.wav" -o "$work/ms.wav" -c toms 1 "$uri" >"$work/lv2apply.log" 2>&1 ||
    fail "lv2apply failed with To Mid-Side on"
result="$(compare "$work/ms.wav" to-mid-side 2>&1)" || fail "To Mid-Side: $result"

echo "lv2apply renders a file through <$uri>: unchanged with every switch off, L + R and R - L with To Mid-Side on."
