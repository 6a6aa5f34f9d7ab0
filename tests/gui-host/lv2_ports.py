# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The LV2's control ports as the editor-in-a-host tests read them: port values in the parameters' units
turned into the normalised values that the off-screen rendering takes.

lv2_ports.py normalise SYMBOL=VALUE...
    Prints each value normalised, as "id=value" words in the parameters' order.
"""

import math
import sys

SYMBOLS = ["toms", "fromms", "todelta", "fromdelt", "clamplev", "highpass"]

# The float parameters' ports: (minimum, maximum, logarithmic). The switches hold 0 or 1.
RANGES = {
    "clamplev": (-10.0, 30.0, False),
    "highpass": (1.0, 100.0, True),
}


def normalised(symbol, value):
    if symbol not in RANGES:
        return value
    low, high, logarithmic = RANGES[symbol]
    if logarithmic:
        return math.log(value / low) / math.log(high / low)
    return (value - low) / (high - low)


def words(values):
    """values: symbol -> port value."""
    return " ".join("%s=%g" % (symbol, round(normalised(symbol, values[symbol]), 4))
                    for symbol in SYMBOLS if symbol in values)


if __name__ == "__main__":
    if sys.argv[1] != "normalise":
        sys.exit("usage: lv2_ports.py normalise SYMBOL=VALUE...")
    pairs = (argument.split("=", 1) for argument in sys.argv[2:])
    print(words({symbol: float(value) for symbol, value in pairs}))
