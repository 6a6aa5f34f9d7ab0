#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes the hand-made seeds of the fuzzers. For the state fuzzer (fuzz/corpus/state): the shapes that
a restore must reject and documents with hostile contents; the seeds named saved-* are real saves of
the plug-in and are not written here. For the value-text fuzzer (fuzz/corpus/valuetext): one input per
translation with an ordinary range. Run it again after changing a seed; it overwrites only its own files."""

import pathlib
import struct

here = pathlib.Path(__file__).resolve().parent
magic = b"VC2!"
header = '<?xml version="1.0" encoding="UTF-8"?> '


def wrap(text, length=None, head=magic, terminator=b"\0"):
    body = text.encode("utf-8") if isinstance(text, str) else text
    if length is None:
        length = len(body)
    return head + struct.pack("<I", length & 0xFFFFFFFF) + body + terminator


def settings(attributes, tag="settings"):
    return header + "<" + tag + "".join(' %s="%s"' % pair for pair in attributes) + "/>"


plain = settings([("toms", "1.0000"), ("fromms", "0.0000"), ("todelta", "0.0000"),
                  ("fromdelt", "1.0000"), ("clamplev", "0.2500"), ("highpass", "0.7500")])

seeds = {
    # Rejected before parsing.
    "rejected-empty": b"",
    "rejected-short": magic + b"\x01\x00\x00",
    "rejected-header-only": magic + struct.pack("<I", 1),
    "rejected-bad-magic": wrap(plain, head=b"VC2?"),
    "rejected-zero-length": wrap(plain, length=0),
    "rejected-negative-length": wrap(plain, length=0x80000000),
    "rejected-minus-one-length": wrap(plain, length=0xFFFFFFFF),
    "rejected-first-byte-zero": wrap("\0" + plain),
    # Cut or malformed text.
    "truncated-length-beyond-data": wrap(plain, length=100000, terminator=b""),
    "truncated-mid-attribute": wrap(plain[: len(plain) - 40], terminator=b""),
    "truncated-short-length": wrap(plain, length=45),
    "malformed-unclosed": wrap(header + '<settings toms="1.0000"'),
    "malformed-bad-utf8": wrap(b'<settings toms="\xff\xfe\xc3"/>'),
    # Well-formed but not a settings document.
    "other-tag": wrap(settings([("toms", "1.0000")], tag="preset")),
    "other-tag-with-children": wrap('<VST3PluginState><IComponent>AAAA</IComponent></VST3PluginState>'),
    "tag-upper-case": wrap(settings([("toms", "1.0000"), ("fromdelt", "0.6000")], tag="SETTINGS")),
    # Hostile attribute values.
    "hostile-numbers": wrap(settings([("toms", "1e999"), ("fromms", "-1e999"), ("todelta", "nan"),
                                      ("fromdelt", "inf"), ("clamplev", "-0.2"), ("highpass", "1.7")])),
    "hostile-texts": wrap(settings([("toms", ""), ("fromms", "  0.75xyz"), ("todelta", "0x1p-1"),
                                    ("fromdelt", "0.6000"), ("clamplev", "1" * 400),
                                    ("highpass", "0.00000000000000000000000000000000000000000001")])),
    "hostile-names": wrap(settings([("TOMS", "1.0000"), ("toms", "0.2000"), ("toms", "0.9000"),
                                    ("zzz", "&amp;&lt;&gt;&quot;&apos;&#9;&#13;&#10;"), ("a", ""),
                                    ("date_modified", "yesterday"), ("samplerate", "-1"),
                                    ("x" * 300, "y" * 3000)])),
    "hostile-escapes": wrap(settings([("toms", "&#0;"), ("fromms", "&#x110000;"), ("todelta", "&#xFFFFFFFF;"),
                                      ("fromdelt", "&#99999999999;"), ("clamplev", "&#xD800;"), ("unknown", "&bogus;")])),
    "hostile-children": wrap(header + '<settings toms="1.0000">text<child fromms="1.0000"/>'
                             + "<a>" * 200 + "</a>" * 200 + "</settings>trailing"),
    # A document type with entities: its expansion must neither recurse without end nor grow without bound.
    "dtd-recursive-entity": wrap('<!DOCTYPE settings [<!ENTITY b "x&b;">]><settings toms="&b;"/>'),
    "dtd-nested-entities": wrap('<!DOCTYPE settings [<!ENTITY a "aaaaaaaaaa"> <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"> '
                                '<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]><settings toms="1.0000" zzz="&c;"/>'),
    "dtd-external": wrap('<!DOCTYPE settings SYSTEM "/etc/passwd"><settings toms="&x;"/>'),
}



def value_text_input(translation, minimum, maximum, x, unit, seconds=90.0, parts=1, num_steps=0, mode_names=()):
    """Lays the arguments out as ValueTextFuzzer's FuzzedDataProvider reads them: strings from the
    front (each ended by a backslash and one other byte), numbers from the back, last byte first."""
    front = b"".join(text.encode("utf-8").replace(b"\\", b"\\\\") + b"\\|" for text in (unit,) + tuple(mode_names))
    back = (struct.pack("<B", len(mode_names)) + struct.pack("<i", num_steps) + struct.pack("<B", parts)
            + struct.pack("<d", seconds) + struct.pack("<f", x) + struct.pack("<f", maximum)
            + struct.pack("<f", minimum) + struct.pack("<B", translation))
    return front + back


value_texts = {
    "linear": value_text_input(0, 0.0, 10.0, 0.25, "dB"),
    "linear-integer": value_text_input(1, -5.0, 50.0, 0.5, "ms"),
    "percent": value_text_input(2, 0.0, 1.0, 0.5, ""),
    "cubic-off": value_text_input(3, -60.0, 12.0, 0.7, "dB"),
    "cubic-decibels-to-10": value_text_input(4, 0.0, 1.0, 1.0, "dB"),
    "cubic-decibels-to-18": value_text_input(5, 0.0, 1.0, 0.0, "dB"),
    "frequency": value_text_input(6, 1.0, 100.0, 0.5, "Hz"),
    "frequency-period": value_text_input(6, 0.01, 10.0, 0.25, "Hz"),
    "logarithmic": value_text_input(7, 20.0, 20000.0, 0.9, ""),
    "zero-to-fifteen": value_text_input(8, 0.0, 15.0, 0.3, "st"),
    "octaves": value_text_input(9, 0.0, 1.0, 1.0, ""),
    "modes": value_text_input(10, 0.0, 1.0, 0.5, "", num_steps=3, mode_names=("Low", "Mid", "High")),
    "signed-level": value_text_input(11, -10.0, 30.0, 0.25, "dB"),
    "reciprocal": value_text_input(12, 1.0, 20.0, 1.0, "x"),
    "duration": value_text_input(13, 0.001, 100000.0, 0.75, "", seconds=0.25, parts=3),
}

for folder, files in (("state", seeds), ("valuetext", value_texts)):
    corpus = here / "corpus" / folder
    corpus.mkdir(parents=True, exist_ok=True)

    for name, data in files.items():
        (corpus / name).write_bytes(data)

    print("wrote %d seeds to %s" % (len(files), corpus))
