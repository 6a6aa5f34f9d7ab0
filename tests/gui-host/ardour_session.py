# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Helpers of the editor-in-Ardour test: edits and reads Ardour's session file, and speaks OSC.

ardour_session.py open-windows SESSION_FILE PLUGIN_NAME SPACING
    Marks the plug-in's window of every track open (with the plug-in's own editor), each SPACING pixels
    right of the one before, and lets Ardour's OSC surface in.
ardour_session.py values SESSION_FILE VST3|LV2
    Prints the plug-in's parameter values as Ardour saved them, as "id=value" words with normalised values:
    the VST3's from Ardour's controls in the session, the LV2's from its control ports' values there.
ardour_session.py lv2-editor-size SESSION_DIR
    Prints the editor size in the settings document of the LV2's newest saved state in the session's
    folder ("none" when the document has no size, "missing" when no state holds a document).
ardour_session.py osc PORT ADDRESS_WORDS...
    Sends one OSC message to Ardour on this machine: /strip/plugin/parameter STRIP PLUGIN PARAMETER VALUE.
"""

import base64
import pathlib
import re
import socket
import struct
import sys
import xml.etree.ElementTree as ET

import lv2_ports

PARAMETER_IDS = {
    "To Mid-Side": "toms",
    "From Mid-Side": "fromms",
    "To Sample Delta": "todelta",
    "From Sample Delta": "fromdelt",
    "Soft-clamp Level": "clamplev",
    "DC Remover": "highpass",
}


def plugin_processors(root, plugin_name):
    for route in root.iter("Route"):
        for processor in route.findall("Processor"):
            if processor.get("name") == plugin_name:
                yield route, processor


def open_windows(session_file, plugin_name, spacing):
    tree = ET.parse(session_file)
    root = tree.getroot()
    extra = root.find("Extra")
    if extra is None:
        extra = ET.SubElement(root, "Extra")
    ui = extra.find("UI")
    if ui is None:
        ui = ET.SubElement(extra, "UI")
    x = 0
    for route, processor in plugin_processors(root, plugin_name):
        ET.SubElement(ui, "Window", {
            "name": "P-%s-%s" % (route.get("id"), processor.get("id")),
            "visible": "1", "custom-ui": "1",
            "x-off": str(x), "y-off": "0", "x-size": "-1", "y-size": "-1",
        })
        x += int(spacing)
    if x == 0:
        sys.exit("no track has the plug-in %s" % plugin_name)
    for protocol in root.iter("Protocol"):
        if protocol.get("name", "").startswith("Open Sound Control"):
            protocol.set("active", "1")
    tree.write(session_file, xml_declaration=True, encoding="UTF-8")


def words(values):
    return " ".join("%s=%s" % (key, values[key]) for key in PARAMETER_IDS.values() if key in values)


def number(text):
    return "%g" % round(float(text), 4)


def values(session_file, format_name):
    root = ET.parse(session_file).getroot()
    route = next(r for r in root.iter("Route") if r.get("name") == format_name)
    processor = next(p for p in route.findall("Processor") if p.get("type") == format_name.lower())
    if format_name == "VST3":
        found = {PARAMETER_IDS[c.get("name")]: number(c.get("value"))
                 for c in processor.findall("Controllable") if c.get("name") in PARAMETER_IDS}
        print(words(found))
        return
    print(lv2_ports.words({port.get("symbol"): float(port.get("value"))
                           for port in processor.iter("Port") if port.get("symbol") in lv2_ports.SYMBOLS}))


def osc(port, address, *arguments):
    def padded(data):
        return data + b"\0" * (4 - len(data) % 4)

    tags, payload = ",", b""
    for argument in arguments:
        if re.fullmatch(r"-?\d+", argument):
            tags, payload = tags + "i", payload + struct.pack(">i", int(argument))
        else:
            tags, payload = tags + "f", payload + struct.pack(">f", float(argument))
    message = padded(address.encode()) + padded(tags.encode()) + payload
    socket.socket(socket.AF_INET, socket.SOCK_DGRAM).sendto(message, ("127.0.0.1", int(port)))


def lv2_editor_size(session_dir):
    states = sorted(pathlib.Path(session_dir).glob("plugins/*/state*/state.ttl"), key=lambda path: path.stat().st_mtime)
    for state in reversed(states):
        for chunk in re.findall(r'"{1,3}([A-Za-z0-9+/=\s]+)"{1,3}\^\^xsd:base64Binary', state.read_text()):
            document = base64.b64decode("".join(chunk.split())).decode("utf-8", "replace")
            if "<" in document:
                size = re.search(r'editorsize="([^"]*)"', document)
                print(size.group(1) if size else "none")
                return
    print("missing")


if __name__ == "__main__":
    command, arguments = sys.argv[1], sys.argv[2:]
    {"open-windows": open_windows, "values": values, "lv2-editor-size": lv2_editor_size, "osc": osc}[command](*arguments)
